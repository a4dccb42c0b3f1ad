// Figures of the desktop program on Xvfb, printed for scripts/bench-desktop:
// launch to first presented frame, CPU of an idle window (also minimised
// under openbox, and shown again), frames per second
// and the distribution of frame times while a control point is dragged (20
// points, detail 9, NLI), from the time of each of the program's presents.
// With --scale S the program runs at that scale (ONDREL_SCALE) on a
// 3840 x 2160 screen, and the pointer's input is scaled with it.
#include "desktop_session.h"
#include "tests/support/curve_window.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// User plus system CPU time of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The screen and the environment of every run at this scale.
struct Scale {
    int factor = 1;
    std::string screen() const { return factor > 1 ? "3840x2160" : "1024x768"; }
    e2e::ChildProcess::Environment With(e2e::ChildProcess::Environment environment) const {
        environment["ONDREL_SCALE"] = std::to_string(factor);
        return environment;
    }
};

int Fail(const e2e::DesktopSession& session) {
    std::fprintf(stderr, "bench-desktop: %s\n", session.Error().c_str());
    return 1;
}

// What swap_times.cpp logged: the presents, and the beginnings of the main
// thread's sleeps, as steady_clock times.
struct FrameLog {
    std::vector<Clock::time_point> presents;
    std::vector<Clock::time_point> sleeps;
};
FrameLog ReadFrameLog(const std::string& path) {
    FrameLog log;
    std::ifstream file(path, std::ios::binary);
    for (std::int64_t ns = 0; file.read(reinterpret_cast<char*>(&ns), sizeof ns);) {
        if (ns >= 0) log.presents.push_back(Clock::time_point(std::chrono::nanoseconds(ns)));
        else log.sleeps.push_back(Clock::time_point(std::chrono::nanoseconds(-ns)));
    }
    return log;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
    const std::size_t index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

// The CPU that the idle program takes over ten seconds.
void PrintIdleCost(e2e::DesktopSession& session, const char* what) {
    const pid_t pid = session.program().pid();
    const double before = CpuSeconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(10s);
    const double used = CpuSeconds(pid) - before;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s: %.1f%% of one core over %.1f s\n", what, 100.0 * used / seconds, seconds);
}

}  // namespace

int main(int argc, char** argv) {
    Scale scale;
    if (argc == 4 && std::string(argv[1]) == "--scale") {
        scale.factor = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 2 || scale.factor < 1 || scale.factor > 4) {
        std::fprintf(stderr, "usage: %s [--scale 1|2|3|4] path/to/ondrel\n", argv[0]);
        return 2;
    }
    const std::string executable = argv[1];
    const int s = scale.factor;
    std::printf("scale %d (screen %s)\n", s, scale.screen().c_str());

    std::vector<double> launches;
    for (int run = 0; run < 5; ++run) {
        e2e::DesktopSession session(24, e2e::BarLayout::ChildWindow, scale.screen());
        const auto start = Clock::now();
        if (!session.Start(executable, kTitle, scale.With({}))) return Fail(session);
        launches.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        session.CloseAndWait();
    }
    std::sort(launches.begin(), launches.end());
    std::printf("launch to first presented frame: median %.0f ms (min %.0f, max %.0f, 5 runs)\n", launches[2],
                launches.front(), launches.back());

    // llvmpipe wakes a thread per core for every frame; LP_NUM_THREADS=2 is a two-core machine's share.
    for (const char* threads : {"", "2"}) {
        e2e::DesktopSession session(24, e2e::BarLayout::ChildWindow, scale.screen());
        e2e::ChildProcess::Environment environment;
        if (*threads != '\0') environment["LP_NUM_THREADS"] = threads;
        if (!session.Start(executable, kTitle, scale.With(environment))) return Fail(session);
        std::this_thread::sleep_for(1s);
        PrintIdleCost(session, *threads != '\0' ? "idle window (LP_NUM_THREADS=2)" : "idle window");
        session.CloseAndWait();
    }

    // Minimised under a window manager, and shown again.
    {
        e2e::DesktopSession session(24, e2e::BarLayout::ChildWindow, scale.screen());
        if (!session.Start(executable, kTitle, scale.With({}))) return Fail(session);
        e2e::ChildProcess manager({"/bin/sh", "-c", "exec openbox"}, {{"DISPLAY", session.server().display()}});
        e2e::XDriver& driver = session.driver();
        const Window window = session.window();
        if (!session.WaitFor([&] { return driver.Parent(window) != driver.root() && driver.Viewable(window); })) {
            std::fprintf(stderr, "bench-desktop: openbox did not frame the window\n");
            return 1;
        }
        driver.Iconify(window);
        if (!session.WaitFor([&] { return !driver.Viewable(window); })) {
            std::fprintf(stderr, "bench-desktop: the window was not minimised\n");
            return 1;
        }
        std::this_thread::sleep_for(1s);
        PrintIdleCost(session, "idle window, minimised");
        driver.Restore(window);
        if (!session.WaitFor([&] { return driver.Viewable(window); })) {
            std::fprintf(stderr, "bench-desktop: the window did not come back\n");
            return 1;
        }
        std::this_thread::sleep_for(1s);
        PrintIdleCost(session, "idle window, shown again");
        session.CloseAndWait();
    }

    {
        char dirTemplate[] = "/tmp/ondrel-swaps-XXXXXX";
        const std::string swapDir = mkdtemp(dirTemplate);
        const std::string swapLog = swapDir + "/swaps";
        e2e::DesktopSession session(24, e2e::BarLayout::ChildWindow, scale.screen());
        if (!session.Start(executable, kTitle,
                           scale.With({{"LD_PRELOAD", SWAP_TIMES_LIBRARY}, {"ONDREL_SWAP_TIMES", swapLog}})))
            return Fail(session);
        const e2e::Rect client = session.client();
        for (int i = 0; i < 20; ++i) {
            const int x = (40 + i * 29) * s;
            const int y = (i % 2 == 0 ? 380 : 120) * s;
            session.driver().Click(client.x + x, client.y + y);
            const int reach = 4 * s;
            if (!session.WaitFor([&] {
                    const e2e::Image around = session.driver().Capture(
                        {client.x + x - reach, client.y + y - reach, 2 * reach + 1, 2 * reach + 1});
                    return e2e::AnyNear(around, reach, reach, reach, e2e::IsYellow);
                }))
                return Fail(session);
        }
        session.driver().MoveTo(client.x + 330 * s, client.y + 240 * s);
        session.driver().Button(3, true);
        // A second for the drag to settle, then six measured.
        const auto pressed = Clock::now();
        const auto from = pressed + 1s;
        const auto to = from + 6s;
        for (int step = 0; Clock::now() < to; ++step) {
            const double angle = step * 0.05;
            session.driver().MoveTo(client.x + (330 + static_cast<int>(std::lround(150 * std::cos(angle)))) * s,
                                    client.y + (240 + static_cast<int>(std::lround(150 * std::sin(angle)))) * s);
            std::this_thread::sleep_for(2ms);
        }
        session.driver().Button(3, false);
        session.CloseAndWait();
        // Frames presented inside the measured span; each frame's time is the
        // span since the present before it, and its work the span from that
        // present to the pacer's sleep before this one (or to this present,
        // when the frame was late and did not sleep).
        const FrameLog log = ReadFrameLog(swapLog);
        std::vector<Clock::time_point> presents;
        for (const Clock::time_point t : log.presents)
            if (t >= from && t <= to) presents.push_back(t);
        std::printf("dragging, 20 points, detail 9, NLI:");
        if (presents.size() < 3) {
            std::printf(" too few presents logged (%zu)\n", presents.size());
        } else {
            std::vector<double> frameMs;
            std::vector<double> workMs;
            for (std::size_t i = 1; i < presents.size(); ++i) {
                Clock::time_point end = presents[i];
                const auto sleep = std::upper_bound(log.sleeps.begin(), log.sleeps.end(), presents[i - 1]);
                if (sleep != log.sleeps.end() && *sleep < end) end = *sleep;
                frameMs.push_back(std::chrono::duration<double, std::milli>(presents[i] - presents[i - 1]).count());
                workMs.push_back(std::chrono::duration<double, std::milli>(end - presents[i - 1]).count());
            }
            const double seconds = std::chrono::duration<double>(presents.back() - presents.front()).count();
            std::sort(frameMs.begin(), frameMs.end());
            std::sort(workMs.begin(), workMs.end());
            const auto late = std::count_if(workMs.begin(), workMs.end(), [](double ms) { return ms >= 1000.0 / 60; });
            const auto over25 = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > 25.0; });
            std::printf(" %.1f frames per second over %.1f s (%zu frames)\n",
                        static_cast<double>(frameMs.size()) / seconds, seconds, frameMs.size());
            std::printf("  between presents: median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                        Percentile(frameMs, 0.5), Percentile(frameMs, 0.95), Percentile(frameMs, 0.99), frameMs.back());
            std::printf("  frames over 25 ms: %td (%.2f%%)\n", over25,
                        100.0 * static_cast<double>(over25) / static_cast<double>(frameMs.size()));
            std::printf(
                "  work of a pass:   median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms; %td passes of 16.7 ms "
                "or more\n",
                Percentile(workMs, 0.5), Percentile(workMs, 0.95), Percentile(workMs, 0.99), workMs.back(), late);
        }
        std::remove(swapLog.c_str());
        rmdir(swapDir.c_str());
    }
    return 0;
}
