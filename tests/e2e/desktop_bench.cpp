// Figures of the desktop program on Xvfb, printed for scripts/bench-desktop:
// launch to first presented frame, CPU of an idle window, frames per second
// while a control point is dragged (20 points, detail 9, NLI).
#include "desktop_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "Ondrel Project 1 (640x480) - Vantrigg -";

// User plus system CPU time of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The second field, the program's name in parentheses, may itself hold spaces or parentheses.
    // Reading resumes after the last ")" and a space, at field 3.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    // Fields 14 and 15 are user and system time in clock ticks; at 100 ticks a second, 250 ticks
    // give 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int Fail(const e2e::DesktopSession& session) {
    std::fprintf(stderr, "bench-desktop: %s\n", session.Error().c_str());
    return 1;
}

// Mesa's heads-up display writes the frames per second it counted, once a period, into a file.
std::vector<double> CountedFps(const std::string& dir) {
    std::vector<double> values;
    std::ifstream file(dir + "/fps");
    // Stops at the first thing that is no number; a missing file gives an empty list, which main
    // reports as no frame counts.
    for (double value = 0; file >> value;) values.push_back(value);
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s path/to/ondrel\n", argv[0]);
        return 2;
    }
    const std::string executable = argv[1];

    std::vector<double> launches;
    for (int run = 0; run < 5; ++run) {
        e2e::DesktopSession session;
        const auto start = Clock::now();
        if (!session.Start(executable, kTitle)) return Fail(session);
        // Taken before the close, so the time to shut down is not part of the figure.
        launches.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        session.CloseAndWait();
    }
    // Sorted, the five times have their median at index 2 and their extremes at the ends.
    std::sort(launches.begin(), launches.end());
    std::printf("launch to first presented frame: median %.0f ms (min %.0f, max %.0f, 5 runs)\n", launches[2],
                launches.front(), launches.back());

    {
        e2e::DesktopSession session;
        if (!session.Start(executable, kTitle)) return Fail(session);
        // Work left over from the launch gets a second to finish before the first CPU reading.
        std::this_thread::sleep_for(1s);
        const pid_t pid = session.program().pid();
        const double before = CpuSeconds(pid);
        const auto start = Clock::now();
        std::this_thread::sleep_for(10s);
        const double used = CpuSeconds(pid) - before;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // For example, 0.05 s of CPU time over 10.0 s prints as 0.5%.
        std::printf("idle window: %.1f%% of one core over %.1f s\n", 100.0 * used / seconds, seconds);
        session.CloseAndWait();
    }

    {
        // mkdtemp writes the final name over the X's, so the template must be a writable array.
        char dirTemplate[] = "/tmp/ondrel-hud-XXXXXX";
        const std::string hudDir = mkdtemp(dirTemplate);
        e2e::DesktopSession session;
        if (!session.Start(executable, kTitle,
                           {{"GALLIUM_HUD", "fps"}, {"GALLIUM_HUD_DUMP_DIR", hudDir}, {"GALLIUM_HUD_PERIOD", "1"}}))
            return Fail(session);
        // A zigzag across the client area: x runs from 40 to 591 in steps of 29 while y alternates
        // between 380 and 120.
        for (int i = 0; i < 20; ++i) {
            const int x = 40 + i * 29;
            const int y = i % 2 == 0 ? 380 : 120;
            if (!session.PlaceControlPoint(x, y)) return Fail(session);
        }
        const e2e::Rect client = session.client();
        session.driver().MoveTo(client.x + 330, client.y + 240);
        session.driver().Button(3, true);
        const auto start = Clock::now();
        // The pointer circles (330, 240) at a radius of 150, so it stays within x 180 to 480 and y
        // 90 to 390 of the client area. At 0.05 radians a step, a turn takes about 126 steps.
        for (int step = 0; Clock::now() - start < 6s; ++step) {
            const double angle = step * 0.05;
            session.driver().MoveTo(client.x + 330 + static_cast<int>(std::lround(150 * std::cos(angle))),
                                    client.y + 240 + static_cast<int>(std::lround(150 * std::sin(angle))));
            std::this_thread::sleep_for(2ms);
        }
        session.driver().Button(3, false);
        session.CloseAndWait();
        // The first and last periods are partly idle; the ones between were all dragging.
        std::vector<double> fps = CountedFps(hudDir);
        std::printf("dragging, 20 points, detail 9, NLI:");
        if (fps.size() < 10) {
            std::printf(" no frame counts (GALLIUM_HUD dump unavailable)\n");
        } else {
            // Takes the five values before the last one: of 12 values, those at index 6 to 10. The
            // size check above keeps fps.end() - 6 inside the list. With a period of one second,
            // the number of values is also the seconds they cover.
            std::vector<double> dragging(fps.end() - 6, fps.end() - 1);
            std::sort(dragging.begin(), dragging.end());
            std::printf(" median %.1f frames per second (min %.1f, max %.1f over %zu s)\n",
                        dragging[dragging.size() / 2], dragging.front(), dragging.back(), dragging.size());
        }
        // rmdir removes only an empty directory, so the dump file has to go first.
        std::remove((hudDir + "/fps").c_str());
        rmdir(hudDir.c_str());
    }
    return 0;
}
