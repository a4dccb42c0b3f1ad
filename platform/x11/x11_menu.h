// The menu bar that the backend draws above the client area, and its
// drop-downs: titles and items in the menu font (x11_font.h), check marks
// and grayed items as the menu model holds them, the selected title and the
// highlighted item as the core's menu tracking says. Double-buffered through
// pixmaps, so nothing flickers. Pointer events go to the core's tracking
// with what lies under the pointer; the rules are the core's.
#pragma once

#include "core/menu_model.h"
#include "x11/x11_display.h"
#include "x11/x11_font.h"

#include <X11/Xft/Xft.h>

#include <memory>
#include <string>
#include <vector>

namespace winlayer::x11 {

// The bar as X11 draws it, in the frame window above the client window: one
// row of titles this high with the default font at scale 1 (scale times as
// high at a larger scale), taller rows for a larger font, and as on Windows more rows where the titles do not fit the
// width. The layer's non-client metric for a menu bar (kNonClientMenuBarHeight) is larger; it only splits a Win32 outer
// size, and the window manager's frame here is its own, so the client area keeps its size either way.
constexpr int kNativeMenuBarHeight = 20;

// The bar's and the drop-down's colours, allocated from one table in
// x11_menu.cpp.
struct MenuColours {
    XftColor text;
    XftColor grayedText;
    XftColor barBack;
    XftColor titleHot;
    XftColor titleHotBorder;
    XftColor titleOpen;
    XftColor titleOpenBorder;
    XftColor dropBack;
    XftColor dropBorder;
    XftColor itemHot;
    XftColor separator;
};

class MenuBar {
public:
    MenuBar(const Connection& connection, Window frame, HWND hwnd, int width, HMENU menu);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    ~MenuBar();

    bool Owns(Window w) const { return w == bar_ || w == dropDown_; }
    // Whether the tracked menu holds the pointer and the keyboard.
    bool Grabbing() const { return grabbed_; }
    // The bar's height on the screen: its rows of titles in the menu font.
    int Height() const { return height_; }

    // The bar's and the drop-down's events but keys, and every pointer event
    // of the window while the menu is tracked.
    bool Takes(const XEvent& event) const;
    // Reports the event to the core's tracking. The window may be gone when
    // this returns (its procedure sees WM_INITMENUPOPUP).
    void HandleEvent(const XEvent& event);
    // The items or the tracking changed: lay out, show, hide and draw again.
    void Refresh();

private:
    // A length at scale 1 as it is drawn at the window's scale.
    int Scaled(int length) const { return length * scale_; }

    struct Title {
        std::string text;
        int mnemonic = -1;
        bool grayed = false;
        int x = 0;
        int y = 0;  // the top of its row
        int width = 0;
    };
    struct Item {
        MenuItemView view;
        int y = 0;
        int height = 0;
    };

    void LayOutTitles();
    void LayOutItems(HMENU popup);
    void DrawText(const Surface& surface, const XftColor& colour, int x, int top, int height, const std::string& text,
                  int mnemonic);
    void DrawCheckMark(const Surface& surface, const XftColor& colour, int top, int height);
    void DrawBar();
    void DrawDropDown();
    void ShowDropDown(HMENU popup);
    void HideDropDown();
    void Grab(bool grab);
    void UpdateBarOrigin();
    int TitleAt(int rootX, int rootY) const;
    bool InDropDown(int rootX, int rootY) const;
    void HandleHover(const XEvent& event);

    const Connection& connection_;
    Display* display_;
    HWND hwnd_;
    HMENU menu_;
    int width_;  // on the screen
    int scale_;  // the text at scale times its size, the lengths scale times as long
    std::unique_ptr<MenuFont> font_;
    int rowHeight_;   // of the bar's rows of titles
    int itemHeight_;  // of a drop-down's items
    int height_ = 0;
    GC gc_ = nullptr;
    Window bar_ = 0;
    Pixmap barPixmap_ = 0;
    XftDraw* barDraw_ = nullptr;
    Window dropDown_ = 0;
    Pixmap dropPixmap_ = 0;
    XftDraw* dropDraw_ = nullptr;

    MenuColours colours_{};

    std::vector<Title> titles_;
    std::vector<Item> items_;
    int hoverTitle_ = -1;   // under the pointer while the menu is not tracked
    bool grabbed_ = false;  // the menu is tracked: it holds the pointer and the keyboard
    int selectedTitle_ = -1;
    int hotItem_ = -1;
    HMENU shownPopup_ = nullptr;
    int shownTitle_ = -1;
    int barRootX_ = 0;
    int barRootY_ = 0;
    int dropX_ = 0;
    int dropY_ = 0;
    int dropWidth_ = 0;
    int dropHeight_ = 0;
};

}  // namespace winlayer::x11
