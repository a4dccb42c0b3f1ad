// The program that the desktop tests run: the build's, or the one that the
// package installed when its check names it (scripts/test-install).
#pragma once

#include <cstdlib>
#include <string>

namespace e2e {

// The variable's value, or the fallback when it is unset or empty.
inline std::string FromEnvironmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

inline std::string ProgramUnderTest() { return FromEnvironmentOr("ONDREL_TEST_PROGRAM", ONDREL_EXE); }

}  // namespace e2e
