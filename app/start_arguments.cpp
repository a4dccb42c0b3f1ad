/*
 * Turns the argument list into a file name or a one-line refusal, never both; an empty list gives
 * neither.
 */
#include "app/start_arguments.h"

namespace {

constexpr const char* kPointsOption = "--points";

std::string Unexpected(const std::string& argument) {
    return "ondrel: unexpected argument \"" + argument + "\" (try ondrel --help)";
}

}  // namespace

StartArguments ReadStartArguments(const std::vector<std::string>& arguments) {
    StartArguments start;
    if (arguments.empty()) return start;
    const std::string& first = arguments[0];
    if (first == kPointsOption) {
        // From three arguments on, the third is blamed: `--points a b` refuses "b" and leaves
        // `file` empty.
        if (arguments.size() == 1)
            start.refusal = std::string("ondrel: ") + kPointsOption +
                            " needs a FILE, or - for the standard input (try ondrel --help)";
        else if (arguments.size() == 2 && arguments[1].empty()) {
            // An empty `file` alone would read as no file asked for; the flag lets
            // ReadStartPoints, which ignores other refusals, stop on this one.
            start.namesEmptyFile = true;
            start.refusal = std::string("ondrel: ") + kPointsOption +
                            " needs a FILE, or - for the standard input, got an empty name";
        } else if (arguments.size() == 2) start.file = arguments[1];
        else start.refusal = Unexpected(arguments[2]);
        // Falling through would refuse `--points` itself as unexpected, even after a valid FILE.
        return start;
    }
    // A FILE alone; one that starts with - is an option that is not ours.
    if (arguments.size() == 1 && !first.empty() && first[0] != '-') start.file = first;
    else start.refusal = Unexpected(first);
    return start;
}
