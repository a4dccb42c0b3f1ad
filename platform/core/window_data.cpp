// USER32: a window's data slots (GWLP_USERDATA, the procedure, the style,
// the extra bytes of its class).
#include "core/layer_state.h"

#include <cstring>
#include <type_traits>

namespace winlayer {
namespace {

// Reads or replaces one slot; `value` null reads only. The previous value, or 0 with the error set.
LONG_PTR AccessSlot(HWND hwnd, int index, const LONG_PTR* value, size_t width) {
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Pointers do not fit the 32-bit calls, as on 64-bit Windows.
    if (width == sizeof(LONG) && (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR previous = 0;
    auto swap = [&](auto& slot) {
        previous = static_cast<LONG_PTR>(slot);
        if (value != nullptr) slot = static_cast<std::remove_reference_t<decltype(slot)>>(*value);
    };
    switch (index) {
    case GWLP_USERDATA: swap(window->userData); break;
    case GWLP_ID: swap(window->id); break;
    case GWL_STYLE: swap(window->style); break;
    case GWL_EXSTYLE: swap(window->exStyle); break;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(window->instance);
        if (value != nullptr) window->instance = reinterpret_cast<HINSTANCE>(*value);
        break;
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(window->proc);
        if (value != nullptr) window->proc = reinterpret_cast<WNDPROC>(*value);
        break;
    default: {
        // The class's extra window bytes, at byte offsets from 0.
        if (index < 0 || static_cast<size_t>(index) + width > window->extraBytes.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        unsigned char* slot = window->extraBytes.data() + index;
        if (width == sizeof(LONG)) {
            LONG old = 0;
            std::memcpy(&old, slot, sizeof old);
            previous = old;
            if (value != nullptr) {
                const auto replacement = static_cast<LONG>(*value);
                std::memcpy(slot, &replacement, sizeof replacement);
            }
        } else {
            std::memcpy(&previous, slot, sizeof previous);
            if (value != nullptr) std::memcpy(slot, value, sizeof *value);
        }
    }
    }
    return previous;
}

}  // namespace
}  // namespace winlayer

extern "C" {

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    return winlayer::AccessSlot(hwnd, index, &value, sizeof(LONG_PTR));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    return winlayer::AccessSlot(hwnd, index, nullptr, sizeof(LONG_PTR));
}

}  // extern "C"
