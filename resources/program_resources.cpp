// Menu 101 and icon group 103 as our window layer reads them: the same
// resources that ondrel.rc gives the resource compiler on Windows. The
// command line's answers exist only here: on Windows the program takes no
// arguments.
#include <windows.h>
#include <winlayer_resources.h>

#include "resources/icon_images.h"
#include "resources/program_usage.h"
#include "resources/resource_ids.h"

namespace {

using winlayer::MenuResourceItem;

constexpr MenuResourceItem kFileItems[] = {
    {"Clear Control Points", ID_FILE_CLEAR, 0, nullptr, 0},
    {"Exit", ID_FILE_EXIT, 0, nullptr, 0},
};

constexpr MenuResourceItem kAlgorithmItems[] = {
    {"NLI", ID_ALGORITHM_NLI, MF_CHECKED, nullptr, 0},
    {"BB-Form", ID_ALGORITHM_BBFORM, 0, nullptr, 0},
    {"Midpoint Subdivision", ID_ALGORITHM_MIDPOINT, 0, nullptr, 0},
};

constexpr MenuResourceItem kShellsItems[] = {
    {"Display Shells", ID_SHELLS_DISPLAY, 0, nullptr, 0},
};

template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

constexpr MenuResourceItem kMenuBar[] = {
    {"File", 0, 0, kFileItems, CountOf(kFileItems)},
    {"Algorithm", 0, 0, kAlgorithmItems, CountOf(kAlgorithmItems)},
    {"Shells Toggle", 0, 0, kShellsItems, CountOf(kShellsItems)},
};

constexpr winlayer::MenuResource kMenus[] = {
    {IDR_MAIN_MENU, kMenuBar, CountOf(kMenuBar)},
};

const winlayer::IconGroupResource kIconGroups[] = {
    {IDI_MAIN_ICON, kIconImages, kIconImageCount},
};

}  // namespace

const winlayer::ResourceTable& winlayer::ProgramResources() {
    static const ResourceTable table = {kMenus, CountOf(kMenus), kIconGroups, CountOf(kIconGroups),
                                        &kProgramCommandLine};
    return table;
}
