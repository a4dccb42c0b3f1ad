// The program's own reader of control points, exported to the page: Open, a
// file dropped on the canvas and the address's #points= take what
// `ondrel FILE` takes (pointfile/ and the start-up's rules,
// app/start_points.h), with its one-line refusals.
#include <emscripten/emscripten.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/start_points.h"

namespace {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

// The file at `path` (in the module's file system), named `source` in the
// refusal: {"clicks": [[x, y], ...]} or {"refusal": "ondrel: ..."}. The text
// stays the module's until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrel_read_points(const char* path, const char* source) {
    static std::string answer;
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const StartPoints start = ReadStartPointsText(text, source);
    if (!start.refusal.empty()) {
        answer = "{\"refusal\": " + JsonString(start.refusal) + "}";
        return answer.c_str();
    }
    answer = "{\"clicks\": [";
    for (std::size_t i = 0; i < start.clicks.size(); ++i) {
        answer +=
            (i ? ", [" : "[") + std::to_string(start.clicks[i].x) + ", " + std::to_string(start.clicks[i].y) + "]";
    }
    answer += "]}";
    return answer.c_str();
}
