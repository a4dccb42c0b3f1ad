// The program's resources (menus and icon groups) as our window layer reads
// them. On Windows the same data comes from the resource compiler's .rc file.
#pragma once

#include <cstdint>

namespace winlayer {

struct MenuResourceItem {
    const char* text;                 // null for a separator
    unsigned commandId;               // 0 for a drop-down title
    unsigned flags;                   // MF_CHECKED, MF_GRAYED, MF_DISABLED as in the .rc
    const MenuResourceItem* popup;    // items of a drop-down, for a title
    int popupCount;
};

struct MenuResource {
    int id;
    const MenuResourceItem* items;    // the menu bar's titles
    int count;
};

struct IconResourceImage {
    int width;
    int height;
    const std::uint32_t* argb;        // 0xAARRGGBB, rows top to bottom
};

struct IconGroupResource {
    int id;
    const IconResourceImage* images;
    int count;
};

struct ResourceTable {
    const MenuResource* menus;
    int menuCount;
    const IconGroupResource* iconGroups;
    int iconGroupCount;
};

// Defined by the program (resources/), read by LoadMenuA, LoadIconA and the class's menu name.
const ResourceTable& ProgramResources();

}  // namespace winlayer
