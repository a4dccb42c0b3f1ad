/*
 * Carries the window layer's Backend calls over to the page: window, menu, icon and key data go
 * out through small JavaScript bridges as numbers, strings, JSON or pixels, and drawing goes to
 * the functions of web_gl.h. OpenDisplay hands over the key table before any window exists, and
 * CreateNativeWindow then sends the window's first menu and icon. Input is pulled rather than
 * pushed: the page queues it until PumpNativeEvents passes it to Deliver. Calls that take a window
 * look it up in windows_ first, so a stale pointer fails or does nothing. SwapBuffers ends a frame
 * and suspends the program until the browser's next one.
 */
#include "web/web_backend.h"

#include "core/menu_model.h"
#include "core/menu_tracking.h"
#include "core/notify.h"
#include "core/pc_keys.h"
#include "web/web_gl.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace winlayer {

std::unique_ptr<Backend> CreateWebBackend() { return std::make_unique<web::WebBackend>(); }

// The page is always there.
bool WebProbe() { return true; }

namespace web {
namespace {

// The bodies of these functions are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, web_page_present, (), { return Module.ondrelPage !== undefined && document.getElementById('canvas') !== null; });
// UTF8ToString builds a JavaScript string during the call, so callers may pass the c_str() of a
// temporary.
EM_JS(void, web_page_create_window, (const char* title, int width, int height),
      { Module.ondrelPage.createWindow(UTF8ToString(title), width, height); });
EM_JS(void, web_page_show, (), { Module.ondrelPage.show(); });
EM_JS(void, web_page_destroy_window, (), { Module.ondrelPage.destroyWindow(); });
EM_JS(void, web_page_set_keys, (const char* json), { Module.ondrelPage.setKeys(UTF8ToString(json)); });
EM_JS(void, web_page_set_menu, (const char* json), { Module.ondrelPage.setMenu(UTF8ToString(json)); });
// HEAPU32 is indexed in 32-bit words, hence the byte address shifted by 2; a 32 x 32 icon spans
// 1024 entries. subarray is a view of the program's memory, not a copy, so it holds only while
// those pixels live.
EM_JS(void, web_page_set_icon, (int width, int height, const std::uint32_t* argb),
      { Module.ondrelPage.setIcon(width, height, HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height)); });
// The page writes the event into the caller's integers, given as a byte address; a return of 0
// ends the pump's loop.
EM_JS(int, web_page_next_event, (int* out), { return Module.ondrelPage.nextEvent(out); });

// Suspends the program until the browser's next animation frame; the page
// runs its event loop meanwhile. The frame is counted as the program
// suspends: when it resumes, Asyncify calls this again to rewind.
EM_JS(void, web_wait_for_animation_frame, (), {
    Asyncify.handleSleep((wakeUp) => {
        Module.ondrelPage.framePresented();
        requestAnimationFrame(() => {
            Module.ondrelPage.frameStarts();
            wakeUp();
        });
    });
});
// clang-format on

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // JSON forbids raw control characters inside a string, so a tab becomes a space. The
            // cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
            // count as below 0x20.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// The menu bar and its tracking state, as web_page.js draws them.
std::string MenuJson(HWND hwnd, HMENU menuBar) {
    const MenuTrackingView tracking = MenuTrackingOf(hwnd);
    const std::vector<MenuItemView> titles = MenuItems(menuBar);
    // Stays -1 while no drop-down is open. The null test below keeps a title without a popup from
    // matching that state.
    int open = -1;
    std::string bar;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (tracking.dropDown != nullptr && titles[i].popup == tracking.dropDown) open = static_cast<int>(i);
        bar += std::string(i == 0 ? "" : ",") + "{\"text\":" + JsonString(titles[i].text) +
               ",\"mnemonic\":" + std::to_string(titles[i].mnemonic) + ",\"items\":[";
        bool first = true;
        for (const MenuItemView& item : MenuItems(titles[i].popup)) {
            bar += std::string(first ? "" : ",") + "{\"text\":" + JsonString(item.text) +
                   ",\"mnemonic\":" + std::to_string(item.mnemonic) +
                   ",\"checked\":" + (item.checked ? "true" : "false") +
                   ",\"grayed\":" + (item.grayed ? "true" : "false") +
                   ",\"separator\":" + (item.separator ? "true" : "false") + '}';
            first = false;
        }
        bar += "]}";
    }
    return std::string("{\"active\":") + (tracking.active ? "true" : "false") +
           ",\"title\":" + std::to_string(tracking.title) + ",\"open\":" + std::to_string(open) +
           ",\"hot\":" + std::to_string(tracking.hotItem) + ",\"bar\":[" + bar + "]}";
}

// The PC keys by position, as web_page.js looks up the DOM's key codes.
std::string KeysJson() {
    // The opening brace makes the size 1, so a larger size means an entry came before and a comma
    // is due. Virtual key 65 with scan code 30 gives the value [65,30] under its position.
    std::string json = "{";
    for (const PcKey& key : PcKeys()) {
        json += (json.size() > 1 ? "," : "") + JsonString(key.position) + ":[" + std::to_string(key.virtualKey) + "," +
                std::to_string(key.scanCode) + "]";
    }
    return json + "}";
}

// The icon image nearest to a favicon's 32 pixels.
const IconImage* FaviconImage(const std::vector<IconImage>& icons) {
    // Null for an empty list. The strict comparison keeps the earlier image on a tie: 16 and 48
    // are both 16 away from 32, so whichever is listed first wins.
    const IconImage* best = nullptr;
    for (const IconImage& icon : icons)
        if (best == nullptr || std::abs(icon.width - 32) < std::abs(best->width - 32)) best = &icon;
    return best;
}

PIXELFORMATDESCRIPTOR CanvasFormat() {
    // Fields left at zero carry meaning too: the blue shift is 0, below green at 8 and red at 16,
    // and no depth or stencil bits are offered.
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cRedBits = format.cGreenBits = format.cBlueBits = 8;
    format.cRedShift = 16;
    format.cGreenShift = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}

// Owns the GL context: removing this object from contexts_ destroys it.
class WebContext : public NativeContext {
public:
    explicit WebContext(int handle) : handle(handle) {}
    ~WebContext() override { DestroyGlContext(handle); }
    int handle;
};

}  // namespace

// Runs before the members are destroyed, so pending drawing is flushed while the context in
// contexts_ still exists.
WebBackend::~WebBackend() { ReleaseGlContext(); }

bool WebBackend::OpenDisplay() {
    if (web_page_present() == 0) return false;
    web_page_set_keys(KeysJson().c_str());
    return true;
}

NativeWindow* WebBackend::CreateNativeWindow(const NativeWindowParams& params) {
    // A second window is refused until DestroyNativeWindow has taken the first out.
    if (!windows_.empty()) return nullptr;
    web_page_create_window(params.title.c_str(), params.clientWidth, params.clientHeight);
    web_page_set_menu(MenuJson(params.hwnd, params.menuBar).c_str());
    if (const IconImage* icon = FaviconImage(params.icons))
        web_page_set_icon(icon->width, icon->height, icon->argb.data());
    return windows_.Add(std::make_unique<WebWindow>(params));
}

void WebBackend::ShowNativeWindow(NativeWindow* window) {
    if (windows_.Find(window) != nullptr) web_page_show();
}

void WebBackend::DestroyNativeWindow(NativeWindow* window) {
    // Take removes the window from the list, so a repeated call stops here and the page is told
    // once.
    if (!windows_.Take(window)) return;
    web_page_destroy_window();
}

void WebBackend::MenuChanged(NativeWindow* window) {
    // The whole menu is serialised anew from the handles stored at creation, whether its items or
    // only the highlight changed.
    if (const WebWindow* found = windows_.Find(window))
        web_page_set_menu(MenuJson(found->params.hwnd, found->params.menuBar).c_str());
}

void WebBackend::PumpNativeEvents() {
    // The window test comes first and is repeated for each event: if handling one destroys the
    // window, the rest are left in the page's queue.
    int event[6];
    while (!windows_.empty() && web_page_next_event(event) != 0) Deliver(event);
}

bool WebBackend::HasDrawable(NativeWindow* window) { return windows_.Find(window) != nullptr; }

std::vector<PIXELFORMATDESCRIPTOR> WebBackend::PixelFormats(NativeWindow* window) {
    if (windows_.Find(window) == nullptr) return {};
    return {CanvasFormat()};
}

bool WebBackend::SetPixelFormat(NativeWindow* window, int) { return windows_.Find(window) != nullptr; }

NativeContext* WebBackend::CreateContext(NativeWindow* window, int) {
    // The one context blocks another until DeleteContext, even if its window has gone.
    if (windows_.Find(window) == nullptr || !contexts_.empty()) return nullptr;
    const int handle = CreateGlContext();
    if (handle == 0) return nullptr;
    return contexts_.Add(std::make_unique<WebContext>(handle));
}

bool WebBackend::MakeCurrent(NativeWindow* window, NativeContext* context, int) {
    const WebWindow* found = windows_.Find(window);
    if (found == nullptr || contexts_.Find(context) == nullptr) return false;
    // The cast holds because CreateContext puts nothing but WebContext objects into contexts_, and
    // Find has just confirmed this one. The client size becomes the size of the frame drawn into.
    return MakeGlCurrent(static_cast<WebContext*>(context)->handle, found->params.clientWidth,
                         found->params.clientHeight);
}

bool WebBackend::ReleaseCurrent() {
    ReleaseGlContext();
    return true;
}

// The pointer Take returns is dropped at once, which runs ~WebContext; deleting the same context
// twice gives false.
bool WebBackend::DeleteContext(NativeContext* context) { return contexts_.Take(context) != nullptr; }

bool WebBackend::SwapBuffers(NativeWindow* window, NativeContext* current) {
    if (windows_.Find(window) == nullptr || current == nullptr) return false;
    // The browser shows what was drawn once the program yields to it.
    PresentGl();
    // The context can be lost and restored during this wait, so the refresh must follow it: it
    // rebuilds the shaders, buffers and texture then, and returns at once if they are still there.
    web_wait_for_animation_frame();
    RefreshGlContext();
    return true;
}

}  // namespace web
}  // namespace winlayer
