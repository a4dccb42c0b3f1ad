#include "core/layer_state.h"

namespace winlayer {

LayerState& Layer() {
    static LayerState state;
    return state;
}

Window* LookUpWindow(HWND hwnd) {
    auto& windows = Layer().windows;
    const auto found = windows.find(hwnd);
    return found == windows.end() ? nullptr : found->second.get();
}

Menu* LookUpMenu(HMENU menu) {
    auto& menus = Layer().menus;
    const auto found = menus.find(menu);
    return found == menus.end() ? nullptr : &found->second;
}

LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = LookUpWindow(hwnd);
    if (window == nullptr || window->proc == nullptr) return 0;
    // The procedure may destroy the window: nothing of it is used afterwards.
    const WNDPROC proc = window->proc;
    return proc(hwnd, message, wParam, lParam);
}

void ResetLayer() {
    LayerState& layer = Layer();
    Backend& backend = ActiveBackend();
    if (layer.currentContext != nullptr) backend.ReleaseCurrent();
    for (auto& [handle, context] : layer.glContexts) backend.DeleteContext(context.native);
    for (auto& [hwnd, window] : layer.windows)
        if (window->native != nullptr) backend.DestroyNativeWindow(window->native);
    // Handle values stay unique across resets, so an old handle names nothing new.
    const std::uintptr_t lastHandle = layer.lastHandle;
    layer = LayerState();
    layer.lastHandle = lastHandle;
}

}  // namespace winlayer
