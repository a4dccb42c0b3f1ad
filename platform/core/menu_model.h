// Read access to menus for the backends that draw them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winlayer {

// A menu text as it is shown: "&&" stands for "&", and a single "&" marks
// the next character as the mnemonic, which is drawn underlined (the first
// one counts; a last lone "&" stays).
struct ShownText {
    std::string text;
    int mnemonic = -1;  // the place in `text` of the underlined character, -1 for none
};
ShownText ShowMenuText(const std::string& resourceText);

struct MenuItemView {
    std::string text;    // as shown (ShowMenuText)
    int mnemonic = -1;   // its underlined character, -1 for none
    UINT commandId = 0;  // 0 for a drop-down title or a separator
    bool checked = false;
    bool grayed = false;  // MF_GRAYED or MF_DISABLED: drawn grayed, cannot be chosen
    bool separator = false;
    HMENU popup = nullptr;  // set for a title on the menu bar
};

// Items of a menu in order; empty for an unknown handle.
std::vector<MenuItemView> MenuItems(HMENU menu);

}  // namespace winlayer
