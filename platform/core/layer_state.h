// The state of the window layer: every class, window, menu, icon, device
// context and GL context, and the thread's message queue. One program thread
// uses it; the core's files share it through Layer().
//
// Handles are numbers that are never reused, so a stale handle never names a
// newer object; every call looks its handles up here before using them.
#pragma once

#include <windows.h>

#include "core/backend.h"
#include "core/frame_pacer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace winlayer {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool menuNameIsId = false;
    WORD menuId = 0;
    std::string menuName;
};

struct Window {
    HWND hwnd = nullptr;
    std::string className;  // the class's registered name; its key in LayerState::classes
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    std::string title;
    RECT windowRect = {};  // screen coordinates
    RECT clientRect = {};  // screen coordinates
    HMENU menu = nullptr;
    NativeWindow* native = nullptr;
    bool visible = false;
    bool iconic = false;  // the window system does not show it (NotifyHidden, NotifyShown)
    bool shownBefore = false;
    bool needsPaint = false;
    bool needsErase = false;
    bool destroying = false;
    HDC dc = nullptr;
    int dcsGivenOut = 0;
    int pixelFormat = 0;
};

struct MenuItem {
    std::string text;
    UINT commandId = 0;
    UINT state = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED
    bool separator = false;
    HMENU popup = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
    HMENU parent = nullptr;  // the menu that holds this one as a drop-down
    HWND owner = nullptr;    // for a menu bar: the window that shows it
};

// The menu bar being tracked (menu_tracking.h); hwnd null when none is.
struct MenuTrack {
    HWND hwnd = nullptr;
    int title = -1;
    bool open = false;        // the title's drop-down is shown
    bool byKeyboard = false;  // opened by a key: Escape goes back to the bar
    int hotItem = -1;
    bool closeOnRelease = false;  // the left button went down on the title whose drop-down was open
};

struct GlContext {
    NativeContext* native = nullptr;
};

struct LayerState {
    std::uintptr_t lastHandle = 0x10000;

    std::map<std::string, WindowClass> classes;  // by lower-case name: class names ignore case
    ATOM lastAtom = 0xC000;
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::map<HMENU, Menu> menus;
    std::map<HICON, std::vector<IconImage>> icons;  // stock icons and cursors have no images
    // Loaded icons and cursors are shared: the same id gives the same handle.
    std::map<int, HICON> programIcons;
    std::map<int, HICON> stockIcons;
    std::map<int, HCURSOR> stockCursors;
    std::map<HDC, HWND> deviceContexts;
    std::map<HGLRC, GlContext> glContexts;
    HGLRC currentContext = nullptr;
    HDC currentDC = nullptr;
    HWND focus = nullptr;

    // Posted messages come before input, as in Win32's queues: a WM_CHAR that
    // TranslateMessage posts is retrieved before the next key.
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitPosted = false;
    int quitCode = 0;

    WPARAM mouseButtons = 0;  // MK_ flags of the buttons held
    HWND capture = nullptr;   // SetCapture: the window that gets the pointer everywhere
    POINT cursorScreen = {};
    std::vector<bool> keysDown = std::vector<bool>(256, false);
    // The window's default handling saw Alt or F10 go down and no other key
    // or button since; released now, it selects the menu bar.
    bool menuKeyAlone = false;
    MenuTrack menuTrack;
    unsigned menuTookButtons = 0;  // 1 << MouseButton of each press the menu took, until its release

    DWORD lastError = 0;
    FramePacer failedSwapPacer;

    // Sleep and GetTickCount on a clock that moves only while the program
    // sleeps, when a test asks for it (headless_script.h).
    bool fakeClock = false;
    DWORD fakeClockMilliseconds = 0;
};

LayerState& Layer();

// A new handle value of any kind, never given out before.
template <typename Handle>
Handle NewHandle() {
    Layer().lastHandle += 4;
    return reinterpret_cast<Handle>(Layer().lastHandle);
}

// Null for a handle that names no window (null, destroyed or never made).
Window* LookUpWindow(HWND hwnd);
Menu* LookUpMenu(HMENU menu);

// Calls the window's procedure; 0 when the window is gone.
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Appends a message to the thread's posted messages, or to its input from the devices.
void PostToQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// In the input queue: the window lost the keyboard, or was hidden, here.
// Never dispatched; taking it cancels the window's modes (CancelMode) and
// ends the capture. Above every message number Win32 uses.
constexpr UINT kFocusLostInput = 0x10000;
// In the input queue: a pointer event of a menu (NotifyMenuPointer), for
// its tracking to decide in its place. Never dispatched.
constexpr UINT kMenuPointerInput = 0x10001;
// In the input queue: another program held the keyboard or the pointer for
// a while, here. Never dispatched; taking it makes a held Alt or F10 no
// longer alone.
constexpr UINT kInterruptedInput = 0x10002;

// Decides which window sees pointer input taken from the queue, and where
// (input.cpp); false when no window does and it is dropped.
bool RoutePointerInput(MSG& msg);

// Sends the window WM_CANCELMODE, whose default handling ends its menu's
// tracking and gives up its capture; the tracking ends either way.
void CancelMode(HWND hwnd);

// Ends the capture, if any: the backend lets the pointer go, and the window
// that held it gets WM_CAPTURECHANGED with `next` (the window that takes it).
void EndCapture(HWND next);

// Builds a menu from the program's menu resource; null when there is none with this id.
HMENU MenuFromResource(int resourceId);
void DestroyMenuTree(HMENU menu);
// The window whose menu bar holds this menu, directly or as a drop-down.
HWND MenuOwner(HMENU menu);

// Forgets every object; the backend keeps running. Used when a backend is installed.
void ResetLayer();

}  // namespace winlayer
