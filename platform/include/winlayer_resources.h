// The program's resources (menus and icon groups) as our window layer reads
// them. On Windows the same data comes from the resource compiler's .rc file.
#pragma once

#include <cstdint>

namespace winlayer {

struct MenuResourceItem {
    const char* text;               // null for a separator
    unsigned commandId;             // 0 for a drop-down title
    unsigned flags;                 // MF_CHECKED, MF_GRAYED, MF_DISABLED as in the .rc
    const MenuResourceItem* popup;  // items of a drop-down, for a title
    int popupCount;
};

struct MenuResource {
    int id;
    const MenuResourceItem* items;  // the menu bar's titles
    int count;
};

struct IconResourceImage {
    int width;
    int height;
    const std::uint32_t* argb;  // 0xAARRGGBB, rows top to bottom
};

struct IconGroupResource {
    int id;
    const IconResourceImage* images;
    int count;
};

// What a program that follows the desktop's command-line conventions answers
// to --help and --version, and how it reads its other arguments, which go to
// WinMain when it takes them.
struct CommandLineResource {
    const char* name;  // the program's name, first word of its messages
    const char* version;
    const char* usage;  // the --help text, lines ending in '\n'
    // The program's one line (name first, no '\n') refusing the `count`
    // arguments after its name, or null when it takes them; null: it takes none.
    const char* (*refusal)(int count, const char* const* arguments);
};

struct ResourceTable {
    const MenuResource* menus;
    int menuCount;
    const IconGroupResource* iconGroups;
    int iconGroupCount;
    const CommandLineResource* commandLine;  // null: every argument goes to WinMain
};

// Defined by the program (resources/), read by LoadMenuA, LoadIconA, the class's
// menu name and the start-up code.
const ResourceTable& ProgramResources();

}  // namespace winlayer
