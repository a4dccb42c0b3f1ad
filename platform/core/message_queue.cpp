// USER32: the thread's message queue. PeekMessageA returns, of the messages
// that pass the filter: the first posted one, else the first input, else
// WM_QUIT once PostQuitMessage was called, else WM_PAINT for a visible window
// that needs painting. It never waits. The native events are read when no
// queued message passes the filter: input is then queued, and what Win32
// sends for it (WM_INITMENUPOPUP, WM_MOVE) is sent, after every message made
// from earlier input has been taken, as in Win32, where input becomes
// messages only as it is retrieved.
#include "core/layer_state.h"
#include "core/menu_tracking.h"
#include "core/process.h"

#include <cctype>

namespace winlayer {

// A backend that cannot wait on its native events looks again after a while.
void Backend::WaitForNativeEvents(std::chrono::milliseconds longest) { WaitFor(longest); }

namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

// hwnd null: any message of the thread; (HWND)-1: only those posted to no window.
bool ForWindow(HWND target, HWND filter) {
    if (filter == nullptr) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return target == nullptr;
    return target == filter;
}

MSG Stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = Layer().cursorScreen;
    return msg;
}

bool TakeQueued(std::deque<MSG>& queue, MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!ForWindow(it->hwnd, filter) || !InRange(it->message, filterMin, filterMax)) continue;
        *out = *it;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

// Input is routed as it is taken, so a capture taken for an earlier message
// already applies to the input behind it. What the menu decides is decided
// at the front of the queue, once all input before it was taken: a look
// that passes over earlier input stops there.
bool TakeInput(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    std::deque<MSG>& queue = Layer().input;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->message == kInterruptedInput) {
            queue.erase(it);
            Layer().menuKeyAlone = false;
            it = queue.begin();
            continue;
        }
        if (it->message == kFocusLostInput) {
            const HWND hwnd = it->hwnd;
            queue.erase(it);
            Layer().menuKeyAlone = false;
            // These run the window procedure, which may queue more.
            if (LookUpWindow(hwnd) != nullptr) CancelMode(hwnd);
            EndCapture(nullptr);
            it = queue.begin();
            continue;
        }
        if (it == queue.begin()) {
            const bool taken = MenuTakesFirstInput();
            // What the menu did may have changed the queue.
            it = queue.begin();
            if (taken) {
                // A command it posted is taken before the input behind it.
                if (!Layer().posted.empty()) return false;
                continue;
            }
            if (it == queue.end()) return false;
        }
        if (it != queue.begin() && MenuDecides(*it)) return false;
        MSG routed = *it;
        if (!RoutePointerInput(routed)) {
            it = queue.erase(it);
            continue;
        }
        if (!ForWindow(routed.hwnd, filter) || !InRange(routed.message, filterMin, filterMax)) {
            ++it;
            continue;
        }
        *out = routed;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

bool TakePaint(MSG* out, HWND filter, UINT filterMin, UINT filterMax) {
    if (!InRange(WM_PAINT, filterMin, filterMax)) return false;
    for (const auto& [hwnd, window] : Layer().windows) {
        if (!window->visible || !window->needsPaint || !ForWindow(hwnd, filter)) continue;
        // WM_PAINT stays until the window is validated (BeginPaint, ValidateRect).
        *out = Stamped(hwnd, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

// The character of a key, for TranslateMessage; 0 for keys that give none.
WPARAM CharacterOf(WPARAM virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    switch (virtualKey) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
    }
}

}  // namespace

void PostToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Layer().posted.push_back(Stamped(hwnd, message, wParam, lParam));
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Layer().input.push_back(Stamped(hwnd, message, wParam, lParam));
}

}  // namespace winlayer

extern "C" {

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && winlayer::LookUpWindow(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    winlayer::PostToQueue(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (winlayer::LookUpWindow(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return winlayer::CallProcedure(hwnd, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    winlayer::Layer().quitPosted = true;
    winlayer::Layer().quitCode = exitCode;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    using namespace winlayer;
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    LayerState& layer = Layer();
    // A menu that takes input may post a command, which comes before the input behind it.
    auto takeQueued = [&] {
        return TakeQueued(layer.posted, msg, hwnd, filterMin, filterMax, remove) ||
               TakeInput(msg, hwnd, filterMin, filterMax, remove) ||
               TakeQueued(layer.posted, msg, hwnd, filterMin, filterMax, remove);
    };
    if (takeQueued()) return TRUE;
    CloseWindowsOnSignal();
    ActiveBackend().PumpNativeEvents();
    if (takeQueued()) return TRUE;
    // WM_QUIT is a message of the thread: it passes every message range, but
    // not a filter that asks for one window's messages only.
    if (layer.quitPosted && ForWindow(nullptr, hwnd)) {
        *msg = Stamped(nullptr, WM_QUIT, static_cast<WPARAM>(layer.quitCode), 0);
        if (remove) layer.quitPosted = false;
        return TRUE;
    }
    return TakePaint(msg, hwnd, filterMin, filterMax) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // No native call waits for events here, so the wait is a short sleep between looks.
    while (!PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE)) Sleep(1);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI WaitMessage(void) {
    // Long enough that a waiting program costs nothing, short enough that a
    // signal that came just before the wait still closes the window at once.
    constexpr std::chrono::milliseconds kLongestWait{100};
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) winlayer::ActiveBackend().WaitForNativeEvents(kLongestWait);
    return TRUE;
}

// Nonzero for every key message, whether or not it gave a character.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (msg == nullptr) return FALSE;
    switch (msg->message) {
    case WM_KEYUP:
    case WM_SYSKEYUP: return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: break;
    default: return FALSE;
    }
    const bool system = msg->message == WM_SYSKEYDOWN;
    const WPARAM character = winlayer::CharacterOf(msg->wParam);
    if (character != 0) winlayer::PostToQueue(msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, character, msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    // WM_QUIT and other messages of no window reach no procedure.
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    if (winlayer::LookUpWindow(msg->hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return winlayer::CallProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // extern "C"
