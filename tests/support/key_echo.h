// How message_echo writes a key message, and the tests that read it expect it:
// "WM_KEYDOWN vk=0x44 repeat=1 scan=40 alt=0 previous=0", the fields of lParam
// (repeat count, scan code, context bit, previous-state bit) spelt out.
#pragma once

#include <cstdio>
#include <string>

namespace key_echo {

inline std::string Line(const char* message, unsigned long virtualKey, unsigned long repeat, unsigned long scan,
                        bool alt, bool previous) {
    char line[96];
    std::snprintf(line, sizeof line, "%s vk=0x%02lx repeat=%lu scan=%lu alt=%d previous=%d", message, virtualKey,
                  repeat, scan, alt ? 1 : 0, previous ? 1 : 0);
    return line;
}

}  // namespace key_echo
