// The menu bar that the backend draws above the client area, and its
// drop-downs: titles and items with DejaVu Sans through Xft, check marks and
// grayed items as the menu model holds them, the item under the pointer
// highlighted. Double-buffered through pixmaps, so nothing flickers.
#pragma once

#include "core/menu_model.h"
#include "x11_display.h"

#include <X11/Xft/Xft.h>

#include <string>
#include <vector>

namespace winlayer::x11 {

constexpr int kMenuBarHeight = 20;

// What the window has to do after the menu bar handled an event.
struct MenuRequest {
    enum class Kind { Nothing, OpenDropDown, ChooseItem };
    Kind kind = Kind::Nothing;
    HMENU popup = nullptr;   // OpenDropDown
    int barIndex = -1;       // OpenDropDown
    UINT commandId = 0;      // ChooseItem
};

class MenuBar {
public:
    MenuBar(const Connection& connection, Window frame, int width, HMENU menu);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    ~MenuBar();

    Window window() const { return bar_; }
    bool IsOpen() const { return openIndex_ >= 0; }
    bool Owns(Window w) const { return w == bar_ || (w == dropDown_ && dropDown_ != 0); }

    // Takes the events of the bar and the drop-down, and while a drop-down
    // is open every pointer and key event of the window (the menu is modal).
    MenuRequest HandleEvent(const XEvent& event);
    // Opens (or switches to) the drop-down of the title at barIndex; called
    // once the window was told that it opens, so its items are up to date.
    void OpenDropDown(int barIndex);
    void CloseDropDown();
    // The menu's items changed state: read and draw them again.
    void Refresh();

private:
    struct Title {
        std::string text;
        HMENU popup = nullptr;
        bool grayed = false;
        int x = 0;
        int width = 0;
    };
    struct Item {
        MenuItemView view;
        std::string text;
        int y = 0;
        int height = 0;
    };

    void LayOutTitles();
    void LayOutItems();
    int TextWidth(const std::string& text) const;
    void DrawText(XftDraw* draw, const XftColor& colour, int x, int top, int height, const std::string& text);
    void DrawBar();
    void DrawDropDown();
    void UpdateBarOrigin();
    int TitleAt(int rootX, int rootY) const;
    int ItemAt(int rootX, int rootY) const;
    bool InDropDown(int rootX, int rootY) const;
    void SetHotItem(int index);
    void MoveHotItem(int step);
    MenuRequest OpenRequest(int barIndex) const;
    MenuRequest ChooseRequest(int itemIndex);
    MenuRequest HandlePointerWhileOpen(const XEvent& event);
    MenuRequest HandleKeyWhileOpen(const XEvent& event);

    const Connection& connection_;
    Display* display_;
    HMENU menu_;
    int width_;
    Window bar_ = 0;
    Pixmap barPixmap_ = 0;
    XftDraw* barDraw_ = nullptr;
    Window dropDown_ = 0;
    Pixmap dropPixmap_ = 0;
    XftDraw* dropDraw_ = nullptr;
    XftFont* font_ = nullptr;

    enum Colour { Text, GrayedText, BarBack, TitleHot, TitleHotBorder, TitleOpen, TitleOpenBorder,
                  DropBack, DropBorder, ItemHot, Separator, ColourCount };
    XftColor colours_[ColourCount]{};

    std::vector<Title> titles_;
    std::vector<Item> items_;
    int hotTitle_ = -1;
    int openIndex_ = -1;
    int hotItem_ = -1;
    int barRootX_ = 0;
    int barRootY_ = 0;
    int dropX_ = 0;
    int dropY_ = 0;
    int dropWidth_ = 0;
    int dropHeight_ = 0;
};

}  // namespace winlayer::x11
