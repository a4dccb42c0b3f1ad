// USER32: window classes, found by name (case does not matter) or by atom.
#include "core/layer_state.h"
#include "core/window_class.h"

#include <algorithm>
#include <cctype>

namespace winlayer {
namespace {

// Keys the class table: registering, finding and erasing a class by name go through this folding,
// so they agree on case. The text must not be null. The lambda takes unsigned char because
// std::tolower is undefined for negative values, which a plain char above 127 may be.
std::string LowerCase(const char* text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The IS_INTRESOURCE test has to stay ahead of the read of the first character: null and atoms
// both count as integer resources and must not be dereferenced.
ATOM Register(const WNDCLASSEXA& description) {
    // Class names are text here: the layer registers no class by a bare atom.
    if (description.lpfnWndProc == nullptr || IS_INTRESOURCE(description.lpszClassName) ||
        description.lpszClassName[0] == '\0' || description.cbWndExtra < 0 || description.cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LayerState& layer = Layer();
    const std::string key = LowerCase(description.lpszClassName);
    if (layer.classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass windowClass;
    // Taken only after the checks and the duplicate test, so a refused registration uses up no
    // atom.
    windowClass.atom = ++layer.lastAtom;
    // Keeps the caller's spelling, while the table key is the lower-case form.
    windowClass.name = description.lpszClassName;
    windowClass.style = description.style;
    windowClass.proc = description.lpfnWndProc;
    windowClass.instance = description.hInstance;
    windowClass.icon = description.hIcon;
    windowClass.smallIcon = description.hIconSm;
    windowClass.cursor = description.hCursor;
    windowClass.background = description.hbrBackground;
    if (description.lpszMenuName != nullptr) {
        windowClass.menuNameIsId = IS_INTRESOURCE(description.lpszMenuName);
        if (windowClass.menuNameIsId) windowClass.menuId = LOWORD(description.lpszMenuName);
        else windowClass.menuName = description.lpszMenuName;
    }
    // Read before the move below, after which windowClass should no longer be relied on.
    const ATOM atom = windowClass.atom;
    layer.classes.emplace(key, std::move(windowClass));
    return atom;
}

}  // namespace

// The result points into the layer's table, so it must not be used once the class is erased. No
// error is set here; UnregisterClassA sets its own.
WindowClass* LookUpClass(LPCSTR nameOrAtom) {
    if (nameOrAtom == nullptr) return nullptr;
    auto& classes = Layer().classes;
    if (IS_INTRESOURCE(nameOrAtom)) {
        const ATOM atom = LOWORD(nameOrAtom);
        // The table is keyed by name, so an atom needs a walk over the entries.
        for (auto& [key, windowClass] : classes)
            if (windowClass.atom == atom) return &windowClass;
        return nullptr;
    }
    const auto found = classes.find(LowerCase(nameOrAtom));
    return found == classes.end() ? nullptr : &found->second;
}

}  // namespace winlayer

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return winlayer::Register(*windowClass);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    (void)instance;
    winlayer::WindowClass* windowClass = winlayer::LookUpClass(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    auto& layer = winlayer::Layer();
    for (const auto& [hwnd, window] : layer.windows) {
        if (window->className == windowClass->name) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    // The key is rebuilt from the stored name because className may have been an atom. windowClass
    // dangles after this.
    layer.classes.erase(winlayer::LowerCase(windowClass->name.c_str()));
    return TRUE;
}

}  // extern "C"
