// How a fuzz target reports what it found: one line on standard error, then
// abort(), which libFuzzer (or the replay driver's crash) records as a finding.
#pragma once

[[noreturn]] void Finding(const char* format, ...) __attribute__((format(printf, 1, 2)));
