// USER32: menus, icons and cursors loaded from the program's resources
// (winlayer::ProgramResources()) or from the system's stock set.
#include "core/layer_state.h"
#include "core/startup.h"

#include <winlayer_resources.h>

#include <cstdlib>

namespace winlayer {
namespace {

// Stock cursors and icons (IDC_*, IDI_*): 32512 and up.
constexpr WORD kFirstStockId = 32512;
constexpr WORD kLastStockId = 32650;

// For menus a null module means the program itself; LoadIconA and LoadCursorA take null to mean
// the system's stock set.
bool IsProgramModule(HINSTANCE instance) { return instance == nullptr || instance == ProgramModule(); }

// An integer resource id, given as MAKEINTRESOURCEA(id) or as the text "#id"; -1 for any other name.
int ResourceId(LPCSTR name) {
    if (name == nullptr) return -1;
    // This test must come before any character is read: an integer id is a number stored in the
    // pointer, not the address of a text.
    if (IS_INTRESOURCE(name)) return LOWORD(name);
    if (name[0] != '#' || name[1] == '\0') return -1;
    char* end = nullptr;
    // "#101" gives 101. "#12x" fails because parsing stops at the x, and "#65536" because ids have
    // 16 bits.
    const long id = std::strtol(name + 1, &end, 10);
    return (*end == '\0' && id >= 0 && id <= 0xFFFF) ? static_cast<int>(id) : -1;
}

// Builds one level and, by recursion, the popups below it. The menu is registered before its items
// exist, so that each popup can be given its parent's handle.
HMENU BuildMenu(const MenuResourceItem* items, int count, HMENU parent) {
    const HMENU handle = NewHandle<HMENU>();
    Menu menu;
    menu.parent = parent;
    Layer().menus.emplace(handle, menu);
    std::vector<MenuItem> built;
    for (int i = 0; i < count; ++i) {
        const MenuResourceItem& source = items[i];
        MenuItem item;
        // A null text is what marks a separator in the resource table.
        item.separator = source.text == nullptr;
        item.text = source.text != nullptr ? source.text : "";
        item.commandId = source.commandId;
        item.state = source.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        if (source.popup != nullptr) item.popup = BuildMenu(source.popup, source.popupCount, handle);
        built.push_back(item);
    }
    // The menu is looked up again by handle, since the nested calls have added their own menus to
    // the same container meanwhile.
    Layer().menus[handle].items = std::move(built);
    return handle;
}

// The shared handle for an id, made on first use.
HICON SharedHandle(std::map<int, HICON>& loaded, int id, std::vector<IconImage> images) {
    // Indexing creates a null entry for a new id, so null means not made yet. Later calls return
    // the same handle and ignore the images passed.
    HICON& handle = loaded[id];
    if (handle == nullptr) {
        handle = NewHandle<HICON>();
        // Stock icons and cursors are registered too, with an empty image list.
        Layer().icons.emplace(handle, std::move(images));
    }
    return handle;
}

const IconGroupResource* FindIconGroup(int id) {
    const ResourceTable& table = ProgramResources();
    for (int i = 0; i < table.iconGroupCount; ++i)
        if (table.iconGroups[i].id == id) return &table.iconGroups[i];
    return nullptr;
}

// Copies the pixels, so the result does not depend on the table. Each source must hold width *
// height values; the cast makes that product a size_t.
std::vector<IconImage> ImagesOf(const IconGroupResource& group) {
    std::vector<IconImage> images;
    for (int k = 0; k < group.count; ++k) {
        const IconResourceImage& source = group.images[k];
        IconImage image;
        image.width = source.width;
        image.height = source.height;
        image.argb.assign(source.argb, source.argb + static_cast<size_t>(source.width) * source.height);
        images.push_back(std::move(image));
    }
    return images;
}

bool IsStockId(int id) { return id >= kFirstStockId && id <= kLastStockId; }

}  // namespace

// Each call builds a new tree with new handles, so windows using the same resource do not share a
// menu, and destroying one window's menu leaves the others' alone.
HMENU MenuFromResource(int resourceId) {
    const ResourceTable& table = ProgramResources();
    for (int i = 0; i < table.menuCount; ++i) {
        const MenuResource& menu = table.menus[i];
        if (menu.id == resourceId) return BuildMenu(menu.items, menu.count, nullptr);
    }
    return nullptr;
}

}  // namespace winlayer

extern "C" {

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR menuName) {
    const int id = winlayer::ResourceId(menuName);
    const HMENU menu = winlayer::IsProgramModule(instance) && id >= 0 ? winlayer::MenuFromResource(id) : nullptr;
    if (menu == nullptr) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return menu;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
    using namespace winlayer;
    const int id = ResourceId(iconName);
    // Without a module only the system's icons are there.
    if (instance == nullptr && IsStockId(id)) return SharedHandle(Layer().stockIcons, id, {});
    // The program's icons are cached apart from the stock ones, so equal ids in the two sets do
    // not clash.
    if (instance == ProgramModule()) {
        if (const IconGroupResource* group = FindIconGroup(id))
            return SharedHandle(Layer().programIcons, id, ImagesOf(*group));
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
    using namespace winlayer;
    // The program has no cursor resources: only the system's cursors load.
    const int id = ResourceId(cursorName);
    // A stock id loads only with a null module; with the program's own handle it fails like any
    // other name.
    if (instance == nullptr && IsStockId(id)) return SharedHandle(Layer().stockCursors, id, {});
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

}  // extern "C"
