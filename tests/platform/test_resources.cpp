// The resources the layer's tests load: menu 101 with two drop-downs, one
// item checked and one grayed, and icon group 103 with one 2 x 2 image.
#include <windows.h>
#include <winlayer_resources.h>

#include "test_resources.h"

namespace {

const winlayer::MenuResourceItem kFileItems[] = {
    {"New", kCommandNew, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0},
    {"Quit", kCommandQuit, 0, nullptr, 0},
};

const winlayer::MenuResourceItem kViewItems[] = {
    {"Grid", kCommandGrid, MF_CHECKED, nullptr, 0},
    {"Locked", kCommandLocked, MF_GRAYED, nullptr, 0},
};

const winlayer::MenuResourceItem kBar[] = {
    {"File", 0, 0, kFileItems, 3},
    {"View", 0, 0, kViewItems, 2},
};

const winlayer::MenuResource kMenus[] = {{kMenuId, kBar, 2}};

const std::uint32_t kIconPixels[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
const winlayer::IconResourceImage kIconImages[] = {{2, 2, kIconPixels}};
const winlayer::IconGroupResource kIcons[] = {{kIconId, kIconImages, 1}};

const winlayer::ResourceTable kTable = {kMenus, 1, kIcons, 1, nullptr};

}  // namespace

const winlayer::ResourceTable& winlayer::ProgramResources() { return kTable; }
