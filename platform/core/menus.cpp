// USER32: menu bars and their drop-downs, and their read access for backends.
#include "core/layer_state.h"
#include "core/menu_model.h"

namespace winlayer {
namespace {

// Looks up, changes and destroys the menus held in the layer's state, for both USER32 callers and
// the backends that draw them. A handle is resolved through LookUpMenu on entry, and one that
// resolves to nothing yields an empty or failing result. State changes go through one helper that
// finds the item, swaps the masked bits and tells the backend of the window at the root of the
// menu's parent chain. Backends read copies made by MenuItems.
constexpr DWORD kNoSuchItem = 0xFFFFFFFFu;

// The item that MF_BYPOSITION or MF_BYCOMMAND names; by command the
// drop-downs are searched too, depth first, as Win32 does.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags) {
    // The returned pointer points into the menu's own item list, so use it before anything alters
    // that list.
    Menu* menu = LookUpMenu(handle);
    if (menu == nullptr) return nullptr;
    if ((flags & MF_BYPOSITION) != 0) return item < menu->items.size() ? &menu->items[item] : nullptr;
    for (MenuItem& candidate : menu->items) {
        if (candidate.popup != nullptr) {
            // A match inside an earlier drop-down wins over a later direct item. The title itself
            // never matches by command, whatever its commandId holds.
            if (MenuItem* inner = FindItem(candidate.popup, item, flags)) return inner;
        } else if (!candidate.separator && candidate.commandId == item) {
            return &candidate;
        }
    }
    return nullptr;
}

void TellBackendMenuChanged(HMENU menu) {
    const Window* window = LookUpWindow(MenuOwner(menu));
    if (window != nullptr && window->native != nullptr) ActiveBackend().MenuChanged(window->native);
}

// Sets the bits of `mask` in the item's state to those of `flags`; the previous bits, or -1.
DWORD ChangeState(HMENU menu, UINT item, UINT flags, UINT mask) {
    MenuItem* found = FindItem(menu, item, flags);
    if (found == nullptr) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return kNoSuchItem;
    }
    const DWORD previous = found->state & mask;
    // The mask keeps lookup flags such as MF_BYPOSITION out of the state. Graying a checked item:
    // state 8, flags 1, mask 3 gives (8 & ~3) | 1 = 9, and 0 is returned.
    found->state = (found->state & ~mask) | (flags & mask);
    // The handle passed in will do even if the item sat in a nested drop-down, since the owner is
    // found by climbing to the root.
    TellBackendMenuChanged(menu);
    return previous;
}

}  // namespace

HWND MenuOwner(HMENU handle) {
    // Only the root's owner counts; a parent that can't be looked up ends the climb with null.
    for (const Menu* menu = LookUpMenu(handle); menu != nullptr; menu = LookUpMenu(menu->parent))
        if (menu->parent == nullptr) return menu->owner;
    return nullptr;
}

void DestroyMenuTree(HMENU handle) {
    Menu* menu = LookUpMenu(handle);
    if (menu == nullptr) return;
    for (const MenuItem& item : menu->items)
        if (item.popup != nullptr) DestroyMenuTree(item.popup);
    // Erased last, because the loop above still reads this menu's items.
    Layer().menus.erase(handle);
}

ShownText ShowMenuText(const std::string& resourceText) {
    ShownText shown;
    for (std::size_t i = 0; i < resourceText.size(); ++i) {
        if (resourceText[i] == '&' && i + 1 < resourceText.size()) {
            ++i;
            // Taken before the character is appended, so it indexes the shown text: "A&&B&C"
            // becomes "A&BC" with mnemonic 3.
            if (resourceText[i] != '&' && shown.mnemonic < 0) shown.mnemonic = static_cast<int>(shown.text.size());
        }
        shown.text += resourceText[i];
    }
    return shown;
}

std::vector<MenuItemView> MenuItems(HMENU handle) {
    std::vector<MenuItemView> views;
    const Menu* menu = LookUpMenu(handle);
    if (menu == nullptr) return views;
    for (const MenuItem& item : menu->items) {
        MenuItemView view;
        const ShownText shown = ShowMenuText(item.text);
        view.text = shown.text;
        view.mnemonic = shown.mnemonic;
        view.commandId = item.popup != nullptr ? 0 : item.commandId;
        view.checked = (item.state & MF_CHECKED) != 0;
        view.grayed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
        view.separator = item.separator;
        view.popup = item.popup;
        views.push_back(view);
    }
    return views;
}

}  // namespace winlayer

extern "C" {

HMENU WINAPI GetMenu(HWND hwnd) {
    const winlayer::Window* window = winlayer::LookUpWindow(hwnd);
    return window != nullptr ? window->menu : nullptr;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    const winlayer::Menu* found = winlayer::LookUpMenu(menu);
    if (found == nullptr || position < 0 || static_cast<size_t>(position) >= found->items.size()) return nullptr;
    return found->items[static_cast<size_t>(position)].popup;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    const winlayer::Menu* found = winlayer::LookUpMenu(menu);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(found->items.size());
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    const winlayer::MenuItem* found = winlayer::FindItem(menu, item, flags);
    if (found == nullptr) return winlayer::kNoSuchItem;
    if (found->popup != nullptr) {
        // A drop-down: its item count in the high byte of the low word.
        const auto count = static_cast<UINT>(winlayer::LookUpMenu(found->popup)->items.size());
        // A drop-down of 3 items with state 0 gives 0x310; the count wraps at 256.
        return ((count & 0xFFu) << 8) | MF_POPUP | found->state;
    }
    return found->state | (found->separator ? MF_SEPARATOR : 0u);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    return winlayer::ChangeState(menu, item, check, MF_CHECKED);
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    // The result is the earlier state, not success: 0 means the item was enabled, -1 that it
    // wasn't found.
    return static_cast<BOOL>(winlayer::ChangeState(menu, item, enable, MF_GRAYED | MF_DISABLED));
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    if (winlayer::LookUpMenu(menu) == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // Windows let go of the handle before the tree is erased, so GetMenu doesn't return a
    // destroyed menu.
    for (auto& [hwnd, window] : winlayer::Layer().windows)
        if (window->menu == menu) window->menu = nullptr;
    winlayer::DestroyMenuTree(menu);
    return TRUE;
}

}  // extern "C"
