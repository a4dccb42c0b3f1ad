// USER32: the window data slots that the program uses: GWLP_USERDATA, and the
// style and extended style. Any other index fails with ERROR_INVALID_INDEX.
#include "core/layer_state.h"

#include <type_traits>

namespace winlayer {
namespace {

// Reads or replaces one slot; `value` null reads only. The previous value, or 0 with the error set.
LONG_PTR AccessSlot(HWND hwnd, int index, const LONG_PTR* value) {
    Window* window = LookUpWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto swap = [value](auto& slot) {
        const auto previous = static_cast<LONG_PTR>(slot);
        if (value != nullptr) slot = static_cast<std::remove_reference_t<decltype(slot)>>(*value);
        return previous;
    };
    switch (index) {
    case GWLP_USERDATA: return swap(window->userData);
    case GWL_STYLE: return swap(window->style);
    case GWL_EXSTYLE: return swap(window->exStyle);
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

}  // namespace
}  // namespace winlayer

extern "C" {

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    return winlayer::AccessSlot(hwnd, index, &value);
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) { return winlayer::AccessSlot(hwnd, index, nullptr); }

}  // extern "C"
