// Read access to menus for the backends that draw them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winlayer {

struct MenuItemView {
    std::string text;
    UINT commandId = 0;  // 0 for a drop-down title or a separator
    bool checked = false;
    bool grayed = false;  // MF_GRAYED or MF_DISABLED: drawn grayed, cannot be chosen
    bool separator = false;
    HMENU popup = nullptr;  // set for a title on the menu bar
};

// Items of a menu in order; empty for an unknown handle.
std::vector<MenuItemView> MenuItems(HMENU menu);

}  // namespace winlayer
