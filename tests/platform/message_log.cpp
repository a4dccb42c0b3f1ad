/*
 * Records every message a window of the test class receives and compares the record with a table.
 * PumpAll dispatches what waits in the queue and marks each dispatch, which lets RecordingProc
 * tell a message from the queue from those sent while it is handled. ExpectSequence then walks the
 * record and the table side by side and reports the first difference with the whole record. The
 * window procedure finds its log through one shared pointer, so a MessageLog has to exist whenever
 * such a window can get a message, and the newest one receives everything.
 */
#include "message_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace layer_test {
namespace {

// A window procedure is a plain function with no object behind it, so it reaches the log through
// this pointer. It does not own the log.
MessageLog* current = nullptr;

std::string Describe(UINT message, bool posted, WPARAM wParam, LPARAM lParam) {
    // The casts let one format serve 32-bit and 64-bit parameters. snprintf cuts a text that is
    // too long instead of writing past the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "%-18s %-6s wParam 0x%llx lParam 0x%llx", MessageName(message).c_str(),
                  posted ? "posted" : "sent", static_cast<unsigned long long>(wParam),
                  static_cast<unsigned long long>(lParam));
    return text;
}

// Shows only the parameters the entry checks, so a failure report does not suggest that a left-out
// one mattered.
std::string Describe(const Expected& entry) {
    std::string text = MessageName(entry.message) + ((entry.flags & kPosted) != 0 ? " posted" : " sent");
    char params[96];
    if ((entry.flags & kWParam) != 0) {
        std::snprintf(params, sizeof params, " wParam 0x%llx", static_cast<unsigned long long>(entry.wParam));
        text += params;
    }
    if ((entry.flags & kLParam) != 0) {
        std::snprintf(params, sizeof params, " lParam 0x%llx", static_cast<unsigned long long>(entry.lParam));
        text += params;
    }
    return text;
}

bool Matches(const Seen& seen, const Expected& expected) {
    if (seen.message != expected.message) return false;
    // Only kPosted is looked at: an entry without it matches sent messages alone, whether or not
    // kSent is given.
    if (seen.posted != ((expected.flags & kPosted) != 0)) return false;
    if ((expected.flags & kWParam) != 0 && seen.wParam != expected.wParam) return false;
    if ((expected.flags & kLParam) != 0 && seen.lParam != expected.lParam) return false;
    return true;
}

}  // namespace

MessageLog::MessageLog() {
    current = this;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(101);
    windowClass.lpszClassName = kClassName;
    // Later logs register the same name again. Any of these registrations will do, because the
    // procedure is the same static function and looks up the current log on each call.
    RegisterClassExA(&windowClass);
}

MessageLog::~MessageLog() {
    // When a test replaces its log, the new one is constructed first and has already set the
    // pointer; the old one must not clear it then.
    if (current == this) current = nullptr;
}

MessageLog& MessageLog::Current() { return *current; }

LRESULT CALLBACK MessageLog::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageLog& log = Current();
    // The one message at depth 0 of a dispatch came from the queue; the rest were sent.
    const bool posted = log.dispatching_ && log.depth_ == 0;
    // Recorded before it is answered, so a message stands ahead of those its handling sends.
    log.seen_.push_back({hwnd, message, posted, wParam, lParam});
    if (message == WM_NCCREATE || message == WM_CREATE)
        log.createParams.push_back(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
    // While WM_SYSKEYUP is dispatched at depth 0, the WM_SYSCOMMAND that its default handling
    // sends arrives at depth 1 and counts as sent. Outside PumpAll dispatching_ is false, so even
    // a message at depth 0 counts as sent.
    ++log.depth_;
    LRESULT result = 0;
    if (!log.answer || !log.answer(hwnd, message, wParam, lParam, &result))
        result = DefWindowProcA(hwnd, message, wParam, lParam);
    --log.depth_;
    return result;
}

void MessageLog::PumpAll() {
    MSG msg;
    // Runs until the queue is empty, including what the handlers post meanwhile. It goes on after
    // WM_QUIT, so a later WM_PAINT is still recorded. An answer that leaves a window invalid on
    // WM_PAINT would keep it from ending.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT belongs to no window and never reaches RecordingProc, so it is recorded here.
        if (msg.message == WM_QUIT) seen_.push_back({nullptr, WM_QUIT, true, msg.wParam, msg.lParam});
        TranslateMessage(&msg);
        dispatching_ = true;
        DispatchMessageA(&msg);
        dispatching_ = false;
    }
}

std::string MessageName(UINT message) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_USER, "WM_USER"},
        {WM_USER + 1, "WM_USER+1"},
        {WM_USER + 2, "WM_USER+2"},
    };
    const auto found = names.find(message);
    if (found != names.end()) return found->second;
    char text[16];
    // A message not in the table is shown by number, such as 0x0403 for WM_USER + 3.
    std::snprintf(text, sizeof text, "0x%04x", message);
    return text;
}

void ExpectSequence(const std::vector<Seen>& seen, const std::vector<Expected>& expected, const char* what) {
    size_t index = 0;
    std::ostringstream problem;
    for (; index < expected.size() && index < seen.size(); ++index) {
        if (!Matches(seen[index], expected[index])) break;
    }
    // The index reaches both sizes only if all entries match and the lengths are equal. With three
    // expected and four recorded it stops at 3, and the expected side is printed as "(end)".
    if (index == expected.size() && index == seen.size()) return;
    problem << what << ": mismatch at index " << index
            << "\n  expected: " << (index < expected.size() ? Describe(expected[index]) : "(end)") << "\n  actual:   "
            << (index < seen.size()
                    ? Describe(seen[index].message, seen[index].posted, seen[index].wParam, seen[index].lParam)
                    : "(end)")
            << "\n  recorded sequence:\n";
    for (size_t i = 0; i < seen.size(); ++i)
        problem << "    " << i << ": " << Describe(seen[i].message, seen[i].posted, seen[i].wParam, seen[i].lParam)
                << "\n";
    // A non-fatal failure, so a test that loops over cases goes on to the next one.
    ADD_FAILURE() << problem.str();
}

}  // namespace layer_test
