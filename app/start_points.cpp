#include "app/start_points.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "pointfile/point_file.h"
#include "window/window_geometry.h"

namespace {

constexpr const char* kFileOption = "--points";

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
        inArgument = true;
        if (*at == '\\') {
            std::size_t backslashes = 0;
            while (at[backslashes] == '\\') ++backslashes;
            at += backslashes - 1;
            if (at[1] == '"') {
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

// The file the arguments name, "" for an empty name, nothing when they name none.
std::optional<std::string> FileArgument(const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && arguments[0] == kFileOption) return arguments[1];
    if (arguments.size() == 1 && arguments[0] != kFileOption && arguments[0].rfind('-', 0) != 0) return arguments[0];
    return std::nullopt;
}

bool IsClientPixel(float value, int last) { return value >= 0.0f && value <= static_cast<float>(last); }

std::string Refusal(const std::string& what) { return "ondrel: " + what; }

}  // namespace

StartPoints ReadStartPoints(LPCSTR commandLine) {
    StartPoints start;
    const std::optional<std::string> named = FileArgument(SplitCommandLine(commandLine));
    if (!named) return start;
    const std::string& path = *named;
    if (path.empty()) {
        start.refusal =
            Refusal(std::string(kFileOption) + " needs a FILE, or - for the standard input, got an empty name");
        return start;
    }
    std::vector<pointfile::FilePoint> points;
    try {
        points = pointfile::ReadPointFile(path, pointfile::PointFormat::Auto);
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
            start.refusal = Refusal(pointfile::Quoted(pointfile::SourceName(path), 200) + ":" + std::to_string(p.line) +
                                    ": expected a whole pixel of the window, x 0 to " + std::to_string(kLastClientX) +
                                    " and y 0 to " + std::to_string(kLastClientY) + ", got " +
                                    (fractionHidden ? "a fraction near " : "") + got);
            return start;
        }
        start.clicks.push_back({static_cast<LONG>(p.point.x), static_cast<LONG>(p.point.y)});
    }
    return start;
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
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, position);
        PostMessageA(window, WM_LBUTTONUP, 0, position);
    }
}
