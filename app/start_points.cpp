#include "app/start_points.h"

#include <cmath>
#include <cstdio>

#include "app/start_arguments.h"
#include "pointfile/point_file.h"
#include "window/window_geometry.h"

namespace {

// The arguments of a Windows command line: blanks separate them, double
// quotes group, and backslashes are literal except before a quote.
std::vector<std::string> SplitCommandLine(const char* line) {
    std::vector<std::string> arguments;
    if (line == nullptr) return arguments;
    std::string argument;
    bool inArgument = false;
    bool quoted = false;
    for (const char* at = line; *at != '\0'; ++at) {
        if ((*at == ' ' || *at == '\t') && !quoted) {
            if (inArgument) arguments.push_back(argument);
            argument.clear();
            inArgument = false;
            continue;
        }
        // Set before the character is looked at, so a pair of quotes with nothing between them
        // still yields an empty argument.
        inArgument = true;
        if (*at == '\\') {
            std::size_t backslashes = 0;
            while (at[backslashes] == '\\') ++backslashes;
            // Stops on the last backslash of the run, so at[1] is the character after it and the
            // loop's own step moves past the run.
            at += backslashes - 1;
            if (at[1] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash, and the quote is left for the next turn to open or close a group.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                    ++at;
                }
            } else {
                argument.append(backslashes, '\\');
            }
        } else if (*at == '"') {
            quoted = !quoted;
        } else {
            argument += *at;
        }
    }
    if (inArgument) arguments.push_back(argument);
    return arguments;
}

bool IsClientPixel(float value, int last) { return value >= 0.0f && value <= static_cast<float>(last); }

std::string Refusal(const std::string& what) { return "ondrel: " + what; }

// The points `read` gives, named `source` in refusals, as the clicks that make them.
template <typename Read>
StartPoints ClicksOf(const std::string& source, Read read) {
    StartPoints start;
    std::vector<pointfile::FilePoint> points;
    try {
        points = read();
    } catch (const pointfile::PointFileError& error) {
        start.refusal = Refusal(error.what());
        return start;
    }
    for (const pointfile::FilePoint& p : points) {
        if (!p.whole || !IsClientPixel(p.point.x, kLastClientX) || !IsClientPixel(p.point.y, kLastClientY)) {
            char got[64];
            std::snprintf(got, sizeof got, "(%g, %g)", static_cast<double>(p.point.x), static_cast<double>(p.point.y));
            // A fraction may be too small for the floats it was read as to show.
            const bool fractionHidden =
                !p.whole && std::floor(p.point.x) == p.point.x && std::floor(p.point.y) == p.point.y;
            start.refusal = Refusal(pointfile::Quoted(source, 200) + ":" + std::to_string(p.line) +
                                    ": expected a whole pixel of the window, x 0 to " + std::to_string(kLastClientX) +
                                    " and y 0 to " + std::to_string(kLastClientY) + ", got " +
                                    (fractionHidden ? "a fraction near " : "") + got);
            start.clicks.clear();
            return start;
        }
        start.clicks.push_back({static_cast<LONG>(p.point.x), static_cast<LONG>(p.point.y)});
    }
    return start;
}

}  // namespace

StartPoints ReadStartPoints(LPCSTR commandLine) {
    // Arguments that are not the program's were refused before WinMain where
    // the layer reads the command line; on Windows they are passed over.
    const StartArguments arguments = ReadStartArguments(SplitCommandLine(commandLine));
    // Refused here too, for Windows, where nothing reads the arguments before WinMain.
    if (arguments.namesEmptyFile) return StartPoints{{}, arguments.refusal};
    const std::string& path = arguments.file;
    if (path.empty()) return {};
    return ClicksOf(pointfile::SourceName(path),
                    [&] { return pointfile::ReadPointFile(path, pointfile::PointFormat::Auto); });
}

StartPoints ReadStartPointsText(const std::string& text, const std::string& source) {
    return ClicksOf(source, [&] { return pointfile::ReadPointText(text, source, pointfile::PointFormat::Auto); });
}

void ReportStartRefusal(const std::string& refusal) {
#if defined(_WIN32)
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError == nullptr || standardError == INVALID_HANDLE_VALUE) {
        MessageBoxA(nullptr, refusal.c_str(), "ondrel", MB_OK | MB_ICONERROR);
        return;
    }
#endif
    std::fprintf(stderr, "%s\n", refusal.c_str());
}

void PostStartClicks(HWND window, const std::vector<POINT>& clicks) {
    for (const POINT& click : clicks) {
        const LPARAM position = MAKELPARAM(click.x, click.y);
        // Posted, not sent: the clicks wait in the queue, in file order, until messages are
        // pumped.
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, position);
        PostMessageA(window, WM_LBUTTONUP, 0, position);
    }
}
