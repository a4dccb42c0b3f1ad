// Recording what a window procedure sees, and checking it against a table of
// expected messages: {message, flags, wParam, lParam}, flags saying whether
// the message was sent or posted and which parameters are checked.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace layer_test {

enum Flags : unsigned {
    kSent = 1u << 0,
    kPosted = 1u << 1,  // taken from the queue; WM_QUIT is logged by the pump
    kWParam = 1u << 2,
    kLParam = 1u << 3,
};

struct Expected {
    UINT message;
    unsigned flags;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct Seen {
    HWND hwnd;
    UINT message;
    bool posted;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageLog {
public:
    MessageLog();
    ~MessageLog();

    // The window procedure of the recording class.
    static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static constexpr const char* kClassName = "RecordingWindow";

    // Answers a message in place of DefWindowProcA when it returns true.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> answer;
    // Creation parameters seen in WM_NCCREATE and WM_CREATE.
    std::vector<LPVOID> createParams;

    // Dispatches everything waiting, as a program's loop does; logs WM_QUIT.
    void PumpAll();
    void Clear() { seen_.clear(); }
    const std::vector<Seen>& seen() const { return seen_; }

    static MessageLog& Current();

private:
    std::vector<Seen> seen_;
    int depth_ = 0;
    bool dispatching_ = false;
};

std::string MessageName(UINT message);

// Compares the log with the table; on a mismatch prints the index, both
// entries and the whole log.
void ExpectSequence(const std::vector<Seen>& seen, const std::vector<Expected>& expected, const char* what);

}  // namespace layer_test
