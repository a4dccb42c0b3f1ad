// USER32: creating, showing and destroying windows, and their data.
//
// CreateWindowExA sends WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE and
// WM_CREATE. The first ShowWindow that shows a window sends WM_SHOWWINDOW,
// WM_ACTIVATE, WM_SETFOCUS, WM_SIZE and WM_MOVE (activation and focus only
// for the commands that activate); later ones only WM_SHOWWINDOW when the
// visibility changes. DestroyWindow sends WM_ACTIVATE (WA_INACTIVE) and
// WM_KILLFOCUS to the window that has the focus, then WM_DESTROY and
// WM_NCDESTROY. Top-level windows only: WS_CHILD windows are not made.
#include "core/frame_metrics.h"
#include "core/layer_state.h"
#include "core/process.h"
#include "core/window_class.h"

#include <algorithm>
#include <cstdint>

namespace winlayer {
namespace {

// A coordinate moved by an offset in 32-bit arithmetic: positions at the ends
// of the range wrap around instead of overflowing.
LONG Moved(LONG value, LONG offset) {
    // The addition is done unsigned, where overflow is defined to wrap: 2147483647 moved by 1
    // comes out as -2147483648.
    return static_cast<LONG>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(offset));
}

// Right and bottom lie just outside the rectangle, so {10, 20, 110, 70} is 100 wide and 50 high.
int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Width goes in the low 16 bits and height in the high 16, as WM_SIZE expects: 640 by 480 packs to
// 0x01E00280.
LPARAM SizeParam(const RECT& rect) { return MAKELPARAM(Width(rect), Height(rect)); }

// Takes a window that failed during creation out again.
void AbandonCreation(HWND hwnd) {
    // The procedure has run by now and may have destroyed the window itself; then nothing is left
    // to undo. No message is sent from here, so a caller that owes the procedure a WM_NCDESTROY
    // must send it first.
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) return;
    // Still null when WM_NCCREATE refused the window or the backend could not make one.
    if (window->native != nullptr) ActiveBackend().DestroyNativeWindow(window->native);
    if (window->menu != nullptr) DestroyMenuTree(window->menu);
    Layer().windows.erase(hwnd);
}

std::vector<IconImage> IconsOf(const WindowClass& windowClass) {
    std::vector<IconImage> images;
    const auto& icons = Layer().icons;
    for (HICON icon : {windowClass.icon, windowClass.smallIcon}) {
        const auto found = icons.find(icon);
        if (found == icons.end() || (icon == windowClass.smallIcon && icon == windowClass.icon)) continue;
        images.insert(images.end(), found->second.begin(), found->second.end());
    }
    return images;
}

// A menu handle given by the caller wins over the class's menu, but only if the layer knows it; an
// unknown handle falls through to the class as if none had been given. The class names its menu
// either by resource number or by string, and with neither the window has no menu bar.
HMENU MenuOfNewWindow(const WindowClass& windowClass, HMENU given) {
    if (given != nullptr && LookUpMenu(given) != nullptr) return given;
    if (windowClass.menuNameIsId) return MenuFromResource(windowClass.menuId);
    if (!windowClass.menuName.empty()) return LoadMenuA(windowClass.instance, windowClass.menuName.c_str());
    return nullptr;
}

// The new window, in the layer but not yet on the native side.
HWND AddWindow(const WindowClass& windowClass, DWORD style, DWORD exStyle, LPCSTR title, HMENU menu) {
    auto window = std::make_unique<Window>();
    window->hwnd = NewHandle<HWND>();
    window->className = windowClass.name;
    window->proc = windowClass.proc;
    window->style = style & ~WS_VISIBLE;  // visible once shown
    window->exStyle = exStyle;
    window->title = title != nullptr ? title : "";
    window->menu = MenuOfNewWindow(windowClass, menu);
    if (Menu* bar = LookUpMenu(window->menu)) bar->owner = window->hwnd;
    // Read out before the move below, which leaves `window` empty.
    const HWND hwnd = window->hwnd;
    // From here on the handle can be looked up, which the messages sent during creation rely on.
    Layer().windows.emplace(hwnd, std::move(window));
    return hwnd;
}

// WM_GETMINMAXINFO: the procedure may narrow the sizes the window can have.
void ApplyTrackingLimits(HWND hwnd, int& width, int& height) {
    // The structure is filled with the layer's defaults first, so a procedure that ignores the
    // message leaves usable limits. Only the two track sizes are read back.
    MINMAXINFO limits = {};
    limits.ptMaxSize = {kScreenWidth, kScreenHeight};
    limits.ptMaxTrackSize = {kScreenWidth, kScreenHeight};
    limits.ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
    CallProcedure(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // The minimum is applied last and so wins over a smaller maximum: with a minimum of 200 and a
    // maximum of 100, a width of 150 becomes 100 and then 200.
    width = std::max<int>(limits.ptMinTrackSize.x, std::min<int>(width, limits.ptMaxTrackSize.x));
    height = std::max<int>(limits.ptMinTrackSize.y, std::min<int>(height, limits.ptMaxTrackSize.y));
}

// WM_NCCALCSIZE splits the window into frame and client area; then the native window is made.
bool PlaceAndMakeNative(HWND hwnd, RECT bounds, const std::vector<IconImage>& icons) {
    // Stored before the message, so that a procedure calling GetWindowRect already gets the outer
    // rectangle; `bounds` itself is a copy that is about to be changed.
    if (Window* window = LookUpWindow(hwnd)) window->windowRect = bounds;
    // With FALSE as wParam, lParam points to a single RECT: it goes in as the window's rectangle
    // and comes back as the client area, both in screen coordinates.
    CallProcedure(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&bounds));
    // Looked up again, because the procedure may have destroyed the window while handling the
    // message.
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) return false;
    // A frame larger than the window would leave a negative size. With left at 100 and right at
    // 90, right becomes 100 and the client area is 0 wide.
    bounds.right = std::max(bounds.left, bounds.right);
    bounds.bottom = std::max(bounds.top, bounds.bottom);
    window->clientRect = bounds;

    NativeWindowParams native;
    native.hwnd = hwnd;
    native.title = window->title;
    native.clientWidth = Width(bounds);
    native.clientHeight = Height(bounds);
    native.menuBar = window->menu;
    native.resizable = (window->style & WS_THICKFRAME) != 0;
    native.icons = icons;
    window->native = ActiveBackend().CreateNativeWindow(native);
    // The caller of CreateWindowExA gets only a null handle, so the reason is left in the last
    // error.
    if (window->native == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return window->native != nullptr;
}

// Every command not listed here activates, SW_SHOWMINIMIZED included. SW_HIDE never gets this far,
// since ShowWindow deals with it first.
bool ActivatesOnShow(int command) {
    return command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
           command != SW_MINIMIZE && command != SW_FORCEMINIMIZE;
}

// The window must exist on entry, as ShowWindow has just checked. Each message can run code that
// destroys it, so it is looked up again before its data is used or the focus is given to it.
void ShowForTheFirstTime(HWND hwnd, int command) {
    Window* window = LookUpWindow(hwnd);
    // The state is set before the first message, so the procedure already finds the window visible
    // and due for painting.
    window->visible = true;
    window->needsPaint = true;
    window->needsErase = true;
    if (window->native != nullptr) ActiveBackend().ShowNativeWindow(window->native);
    CallProcedure(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (ActivatesOnShow(command) && LookUpWindow(hwnd) != nullptr) {
        // Set ahead of the messages: if the procedure destroys the window while handling one,
        // DestroyWindow sees that it has the focus and clears it.
        Layer().focus = hwnd;
        CallProcedure(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        CallProcedure(hwnd, WM_SETFOCUS, 0, 0);
    }
    window = LookUpWindow(hwnd);
    if (window == nullptr) return;
    // A copy, because the WM_SIZE handler may destroy the window and leave `window` dangling
    // before WM_MOVE is built.
    const RECT client = window->clientRect;
    CallProcedure(hwnd, WM_SIZE, SIZE_RESTORED, SizeParam(client));
    CallProcedure(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

}  // namespace

}  // namespace winlayer

extern "C" {

// The checks up to AddWindow leave nothing behind when they fail. After it, every failure has to
// take the window out again, and how depends on how far creation got: AbandonCreation before
// WM_CREATE, a full DestroyWindow once the procedure has refused that message.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    using namespace winlayer;
    const WindowClass* windowClass = LookUpClass(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if ((style & WS_CHILD) != 0) {
        // The two errors tell a child without a parent, which is a caller's mistake, from a proper
        // child window, which the layer does not make.
        SetLastError(parent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_CALL_NOT_IMPLEMENTED);
        return nullptr;
    }
    // A null parent is fine; any other value must be a window of this layer.
    if (parent != nullptr && LookUpWindow(parent) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Overlapped windows always have a caption.
    if ((style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // The default in x decides for both coordinates, and whatever y holds is then ignored. Width
    // does the same for height below.
    if (x == CW_USEDEFAULT) {
        x = kDefaultX;
        y = kDefaultY;
    }
    if (width == CW_USEDEFAULT) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    const HWND hwnd = AddWindow(*windowClass, style, exStyle, windowName, menu);
    CloseOnSignalsFromNowOn();
    // Collected before the first message goes out; the class is not used again once the procedure
    // has begun to run.
    const std::vector<IconImage> icons = IconsOf(*windowClass);

    // Changes width and height in place, so WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE all work with
    // the limited size.
    ApplyTrackingLimits(hwnd, width, height);
    CREATESTRUCTA creation = {};
    creation.lpCreateParams = param;
    creation.hInstance = instance;
    // Asked of the window rather than taken from the parameter, so that a menu loaded through the
    // class shows up here too.
    creation.hMenu = GetMenu(hwnd);
    creation.hwndParent = parent;
    creation.cx = width;
    creation.cy = height;
    creation.x = x;
    creation.y = y;
    // This style has the caption bits added above and still carries WS_VISIBLE if the caller asked
    // for it, unlike the one stored in the window.
    creation.style = static_cast<LONG>(style);
    creation.lpszName = windowName;
    creation.lpszClass = className;
    creation.dwExStyle = exStyle;
    // WM_NCDESTROY gives the procedure its chance to free what it set up for the window.
    // WM_DESTROY is not sent, as creation never got as far as WM_CREATE.
    if (CallProcedure(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation)) == FALSE) {
        CallProcedure(hwnd, WM_NCDESTROY, 0, 0);
        AbandonCreation(hwnd);
        return nullptr;
    }
    if (!PlaceAndMakeNative(hwnd, {x, y, x + width, y + height}, icons)) {
        AbandonCreation(hwnd);
        return nullptr;
    }
    // The native window exists by now, so the refusal goes through DestroyWindow, with its
    // messages and its clean-up.
    if (CallProcedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The window may have been destroyed inside WM_CREATE. The style tested is the local one,
    // since the window's own copy has lost WS_VISIBLE.
    if (LookUpWindow(hwnd) != nullptr && (style & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOW);
    // The messages of the first show can destroy the window as well, and a dead handle must not be
    // returned.
    return LookUpWindow(hwnd) != nullptr ? hwnd : nullptr;
}

// The result is the visibility before the call, not success: FALSE means either that the window
// was hidden or that the handle is unknown, and only the latter sets the error.
BOOL WINAPI ShowWindow(HWND hwnd, int showCommand) {
    using namespace winlayer;
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Kept in a local because the window may be gone once its procedure has run.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        if (window->visible) {
            window->visible = false;
            CallProcedure(hwnd, WM_SHOWWINDOW, FALSE, 0);
        }
        return wasVisible;
    }
    if (window->visible) return wasVisible;
    if (!window->shownBefore) {
        // Set before the messages, so that a handler which hides and shows the window again takes
        // the short path below instead of starting the first-show sequence anew.
        window->shownBefore = true;
        ShowForTheFirstTime(hwnd, showCommand);
        return wasVisible;
    }
    window->visible = true;
    window->needsPaint = true;
    window->needsErase = true;
    CallProcedure(hwnd, WM_SHOWWINDOW, TRUE, 0);
    return wasVisible;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    using namespace winlayer;
    Window* window = LookUpWindow(hwnd);
    // Refuses a second call made from within the window's own WM_DESTROY or WM_NCDESTROY handler,
    // which would otherwise recurse. CloseWindowsOnSignal skips windows with this flag too.
    if (window == nullptr || window->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->destroying = true;
    window->visible = false;
    LayerState& layer = Layer();
    if (layer.focus == hwnd) {
        layer.focus = nullptr;
        CallProcedure(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        CallProcedure(hwnd, WM_KILLFOCUS, 0, 0);
    }
    // The window stays in the layer during both messages, so the procedure can still ask for its
    // data, its rectangles or its menu.
    CallProcedure(hwnd, WM_DESTROY, 0, 0);
    CallProcedure(hwnd, WM_NCDESTROY, 0, 0);

    window = LookUpWindow(hwnd);
    if (window == nullptr) return TRUE;
    // The capture goes with its window, without a message: the window is gone.
    if (layer.capture == hwnd) {
        layer.capture = nullptr;
        if (window->native != nullptr) ActiveBackend().CapturePointer(window->native, false);
    }
    // GL loses its drawable with the window: the context current on it is
    // current no more, for the core and the backend alike.
    if (window->dc != nullptr && layer.currentDC == window->dc) {
        // This must come before the native window is destroyed. The layer's record is cleared
        // whatever the backend answers; the context itself is not deleted and can be made current
        // elsewhere.
        ActiveBackend().ReleaseCurrent();
        layer.currentContext = nullptr;
        layer.currentDC = nullptr;
    }
    if (window->native != nullptr) ActiveBackend().DestroyNativeWindow(window->native);
    // The menu bar belongs to the window, even one that the program passed to CreateWindowExA.
    if (window->menu != nullptr) DestroyMenuTree(window->menu);
    if (window->dc != nullptr) layer.deviceContexts.erase(window->dc);
    // Messages still waiting for the window are dropped with it.
    for (auto* queue : {&layer.posted, &layer.input}) {
        queue->erase(std::remove_if(queue->begin(), queue->end(), [hwnd](const MSG& msg) { return msg.hwnd == hwnd; }),
                     queue->end());
    }
    // Comes last: the map owns the Window, so `window` dangles after this.
    layer.windows.erase(hwnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return winlayer::LookUpWindow(hwnd) != nullptr ? TRUE : FALSE; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    return window != nullptr && window->visible ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    return window != nullptr && window->iconic ? TRUE : FALSE;
}

// The stored client rectangle is in screen coordinates, while callers get one that starts at the
// origin: {108, 131, 908, 731} is reported as {0, 0, 800, 600}.
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    if (window == nullptr || rect == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = {0, 0, winlayer::Width(window->clientRect), winlayer::Height(window->clientRect)};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    if (window == nullptr || rect == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = window->windowRect;
    return TRUE;
}

// Adds the client area's screen origin: with its left edge at 108, client x 10 becomes screen x
// 118. ScreenToClient takes the same offset off again.
BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    if (window == nullptr || point == nullptr) return FALSE;
    point->x = winlayer::Moved(point->x, window->clientRect.left);
    point->y = winlayer::Moved(point->y, window->clientRect.top);
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    if (window == nullptr || point == nullptr) return FALSE;
    point->x = winlayer::Moved(point->x, -window->clientRect.left);
    point->y = winlayer::Moved(point->y, -window->clientRect.top);
    return TRUE;
}

}  // extern "C"
