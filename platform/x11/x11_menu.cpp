#include "x11_menu.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace winlayer::x11 {

namespace {

constexpr char kFontName[] = "DejaVu Sans:pixelsize=12";
constexpr int kTitlePadding = 7;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckGutter = 28;      // left of the item text: room for the check mark
constexpr int kItemRightPadding = 40;
constexpr int kMinDropDownWidth = 120;
constexpr char kCheckMark[] = "\u2713";

constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// "&&" stands for "&"; a single "&" marks the next letter as a mnemonic,
// which the bar does not underline.
std::string WithoutMnemonics(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

XRenderColor Rgb(unsigned rgb) {
    auto channel = [rgb](int shift) { return static_cast<unsigned short>(((rgb >> shift) & 0xFFu) * 0x101u); };
    return XRenderColor{channel(16), channel(8), channel(0), 0xFFFF};
}

}  // namespace

MenuBar::MenuBar(const Connection& connection, Window frame, int width, HMENU menu)
    : connection_(connection), display_(connection.display()), menu_(menu), width_(width) {
    const int screen = connection.screen();
    Visual* visual = DefaultVisual(display_, screen);
    Colormap colormap = DefaultColormap(display_, screen);

    font_ = XftFontOpenName(display_, screen, kFontName);
    const unsigned rgb[ColourCount] = {0x000000, 0x6D6D6D, 0xFFFFFF, 0xE5F3FF, 0xCCE8FF, 0xCCE8FF,
                                       0x99D1FF, 0xF2F2F2, 0xCCCCCC, 0x91C9F7, 0xD7D7D7};
    for (int i = 0; i < ColourCount; ++i) {
        XRenderColor value = Rgb(rgb[i]);
        XftColorAllocValue(display_, visual, colormap, &value, &colours_[i]);
    }

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | kPointerEvents | LeaveWindowMask;
    bar_ = XCreateWindow(display_, frame, 0, 0, static_cast<unsigned>(width_), kMenuBarHeight, 0,
                         CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    barPixmap_ = XCreatePixmap(display_, bar_, static_cast<unsigned>(width_), kMenuBarHeight,
                               static_cast<unsigned>(DefaultDepth(display_, screen)));
    barDraw_ = XftDrawCreate(display_, barPixmap_, visual, colormap);

    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.event_mask = ExposureMask | kPointerEvents;
    dropDown_ = XCreateWindow(display_, connection.root(), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWBackPixmap | CWOverrideRedirect | CWSaveUnder | CWEventMask,
                              &attributes);
    const Atom type = connection.atoms().netWmWindowTypeDropdownMenu;
    XChangeProperty(display_, dropDown_, connection.atoms().netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    XSetTransientForHint(display_, dropDown_, frame);

    LayOutTitles();
    DrawBar();
}

// Also after a lost connection: Xlib then sends nothing, and what Xft holds
// on our side is freed all the same.
MenuBar::~MenuBar() {
    if (IsOpen()) CloseDropDown();
    if (dropDraw_ != nullptr) XftDrawDestroy(dropDraw_);
    if (dropPixmap_ != 0) XFreePixmap(display_, dropPixmap_);
    XDestroyWindow(display_, dropDown_);
    XftDrawDestroy(barDraw_);
    XFreePixmap(display_, barPixmap_);
    XDestroyWindow(display_, bar_);
    const int screen = connection_.screen();
    for (XftColor& colour : colours_)
        XftColorFree(display_, DefaultVisual(display_, screen), DefaultColormap(display_, screen), &colour);
    if (font_ != nullptr) XftFontClose(display_, font_);
}

int MenuBar::TextWidth(const std::string& text) const {
    if (font_ == nullptr || text.empty()) return 0;
    XGlyphInfo extents{};
    XftTextExtentsUtf8(display_, font_, reinterpret_cast<const FcChar8*>(text.data()),
                       static_cast<int>(text.size()), &extents);
    return extents.xOff;
}

void MenuBar::DrawText(XftDraw* draw, const XftColor& colour, int x, int top, int height, const std::string& text) {
    if (font_ == nullptr || text.empty()) return;
    const int baseline = top + (height - (font_->ascent + font_->descent)) / 2 + font_->ascent;
    XftDrawStringUtf8(draw, &colour, font_, x, baseline, reinterpret_cast<const FcChar8*>(text.data()),
                      static_cast<int>(text.size()));
}

void MenuBar::LayOutTitles() {
    titles_.clear();
    int x = 0;
    for (const MenuItemView& view : MenuItems(menu_)) {
        Title title;
        title.text = WithoutMnemonics(view.text);
        title.popup = view.popup;
        title.grayed = view.grayed;
        title.x = x;
        title.width = TextWidth(title.text) + 2 * kTitlePadding;
        x += title.width;
        titles_.push_back(title);
    }
}

void MenuBar::LayOutItems() {
    items_.clear();
    if (openIndex_ < 0 || openIndex_ >= static_cast<int>(titles_.size())) return;
    int y = 2;
    int widest = 0;
    for (const MenuItemView& view : MenuItems(titles_[static_cast<std::size_t>(openIndex_)].popup)) {
        Item item;
        item.view = view;
        item.text = WithoutMnemonics(view.text);
        item.y = y;
        item.height = view.separator ? kSeparatorHeight : kItemHeight;
        y += item.height;
        widest = std::max(widest, TextWidth(item.text));
        items_.push_back(item);
    }
    dropWidth_ = std::max(kMinDropDownWidth, kCheckGutter + widest + kItemRightPadding);
    dropHeight_ = y + 2;
}

void MenuBar::DrawBar() {
    XftDrawRect(barDraw_, &colours_[BarBack], 0, 0, static_cast<unsigned>(width_), kMenuBarHeight);
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const Title& title = titles_[i];
        const bool open = static_cast<int>(i) == openIndex_;
        const bool hot = !IsOpen() && static_cast<int>(i) == hotTitle_;
        if (open || hot) {
            XftDrawRect(barDraw_, &colours_[open ? TitleOpenBorder : TitleHotBorder], title.x, 0,
                        static_cast<unsigned>(title.width), kMenuBarHeight);
            XftDrawRect(barDraw_, &colours_[open ? TitleOpen : TitleHot], title.x + 1, 1,
                        static_cast<unsigned>(title.width - 2), kMenuBarHeight - 2);
        }
        DrawText(barDraw_, colours_[title.grayed ? GrayedText : Text], title.x + kTitlePadding, 0, kMenuBarHeight,
                 title.text);
    }
    XCopyArea(display_, barPixmap_, bar_, DefaultGC(display_, connection_.screen()), 0, 0,
              static_cast<unsigned>(width_), kMenuBarHeight, 0, 0);
}

void MenuBar::DrawDropDown() {
    if (!IsOpen() || dropDraw_ == nullptr) return;
    const auto width = static_cast<unsigned>(dropWidth_);
    const auto height = static_cast<unsigned>(dropHeight_);
    XftDrawRect(dropDraw_, &colours_[DropBorder], 0, 0, width, height);
    XftDrawRect(dropDraw_, &colours_[DropBack], 1, 1, width - 2, height - 2);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.view.separator) {
            XftDrawRect(dropDraw_, &colours_[Separator], kCheckGutter, item.y + item.height / 2,
                        width - kCheckGutter - 2, 1);
            continue;
        }
        if (static_cast<int>(i) == hotItem_)
            XftDrawRect(dropDraw_, &colours_[ItemHot], 2, item.y, width - 4, static_cast<unsigned>(item.height));
        const XftColor& colour = colours_[item.view.grayed ? GrayedText : Text];
        if (item.view.checked) DrawText(dropDraw_, colour, 9, item.y, item.height, kCheckMark);
        DrawText(dropDraw_, colour, kCheckGutter, item.y, item.height, item.text);
    }
    XCopyArea(display_, dropPixmap_, dropDown_, DefaultGC(display_, connection_.screen()), 0, 0, width, height, 0, 0);
}

void MenuBar::UpdateBarOrigin() {
    Window child = 0;
    XTranslateCoordinates(display_, bar_, connection_.root(), 0, 0, &barRootX_, &barRootY_, &child);
}

int MenuBar::TitleAt(int rootX, int rootY) const {
    const int x = rootX - barRootX_;
    const int y = rootY - barRootY_;
    if (y < 0 || y >= kMenuBarHeight) return -1;
    for (std::size_t i = 0; i < titles_.size(); ++i)
        if (x >= titles_[i].x && x < titles_[i].x + titles_[i].width) return static_cast<int>(i);
    return -1;
}

bool MenuBar::InDropDown(int rootX, int rootY) const {
    return rootX >= dropX_ && rootX < dropX_ + dropWidth_ && rootY >= dropY_ && rootY < dropY_ + dropHeight_;
}

int MenuBar::ItemAt(int rootX, int rootY) const {
    if (!InDropDown(rootX, rootY)) return -1;
    const int y = rootY - dropY_;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].view.separator && y >= items_[i].y && y < items_[i].y + items_[i].height)
            return static_cast<int>(i);
    return -1;
}

void MenuBar::SetHotItem(int index) {
    if (index == hotItem_) return;
    hotItem_ = index;
    DrawDropDown();
}

void MenuBar::MoveHotItem(int step) {
    const int count = static_cast<int>(items_.size());
    int index = hotItem_;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (!items_[static_cast<std::size_t>(index)].view.separator) {
            SetHotItem(index);
            return;
        }
    }
}

MenuRequest MenuBar::OpenRequest(int barIndex) const {
    MenuRequest request;
    const Title& title = titles_[static_cast<std::size_t>(barIndex)];
    if (title.popup == nullptr || title.grayed) return request;
    request.kind = MenuRequest::Kind::OpenDropDown;
    request.popup = title.popup;
    request.barIndex = barIndex;
    return request;
}

MenuRequest MenuBar::ChooseRequest(int itemIndex) {
    MenuRequest request;
    const MenuItemView& view = items_[static_cast<std::size_t>(itemIndex)].view;
    if (view.grayed || view.separator || view.popup != nullptr) return request;
    request.kind = MenuRequest::Kind::ChooseItem;
    request.commandId = view.commandId;
    CloseDropDown();
    return request;
}

void MenuBar::OpenDropDown(int barIndex) {
    if (barIndex < 0 || barIndex >= static_cast<int>(titles_.size())) return;
    const bool wasOpen = IsOpen();
    openIndex_ = barIndex;
    hotItem_ = -1;
    UpdateBarOrigin();
    LayOutItems();

    const int screenWidth = DisplayWidth(display_, connection_.screen());
    const int screenHeight = DisplayHeight(display_, connection_.screen());
    dropX_ = std::max(0, std::min(barRootX_ + titles_[static_cast<std::size_t>(barIndex)].x, screenWidth - dropWidth_));
    dropY_ = std::max(0, std::min(barRootY_ + kMenuBarHeight, screenHeight - dropHeight_));

    if (dropDraw_ != nullptr) XftDrawDestroy(dropDraw_);
    if (dropPixmap_ != 0) XFreePixmap(display_, dropPixmap_);
    dropPixmap_ = XCreatePixmap(display_, dropDown_, static_cast<unsigned>(dropWidth_),
                                static_cast<unsigned>(dropHeight_),
                                static_cast<unsigned>(DefaultDepth(display_, connection_.screen())));
    dropDraw_ = XftDrawCreate(display_, dropPixmap_, DefaultVisual(display_, connection_.screen()),
                              DefaultColormap(display_, connection_.screen()));
    // Drawn before it is mapped, and its own picture as its background: the
    // server shows it whole from the first moment, never what lies beneath.
    DrawDropDown();
    XSetWindowBackgroundPixmap(display_, dropDown_, dropPixmap_);
    XMoveResizeWindow(display_, dropDown_, dropX_, dropY_, static_cast<unsigned>(dropWidth_),
                      static_cast<unsigned>(dropHeight_));
    XMapRaised(display_, dropDown_);

    // The menu is modal while open: a click anywhere else closes it.
    if (!wasOpen) {
        XGrabPointer(display_, bar_, True, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(display_, bar_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    }
    DrawBar();
}

void MenuBar::CloseDropDown() {
    if (!IsOpen()) return;
    openIndex_ = -1;
    hotItem_ = -1;
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    XUnmapWindow(display_, dropDown_);
    DrawBar();
}

void MenuBar::Refresh() {
    LayOutTitles();
    if (IsOpen()) {
        LayOutItems();
        if (hotItem_ >= static_cast<int>(items_.size())) hotItem_ = -1;
    }
    DrawBar();
    DrawDropDown();
}

MenuRequest MenuBar::HandlePointerWhileOpen(const XEvent& event) {
    int rootX = 0;
    int rootY = 0;
    if (event.type == MotionNotify) {
        rootX = event.xmotion.x_root;
        rootY = event.xmotion.y_root;
    } else {
        rootX = event.xbutton.x_root;
        rootY = event.xbutton.y_root;
    }
    const int title = TitleAt(rootX, rootY);
    const int item = ItemAt(rootX, rootY);

    switch (event.type) {
    case MotionNotify:
        SetHotItem(item);
        if (title >= 0 && title != openIndex_) return OpenRequest(title);
        break;
    case ButtonPress:
        if (title == openIndex_ || (title < 0 && !InDropDown(rootX, rootY))) {
            CloseDropDown();
        } else if (title >= 0) {
            return OpenRequest(title);
        }
        break;
    case ButtonRelease:
        if (item >= 0 && event.xbutton.button == Button1) return ChooseRequest(item);
        break;
    default:
        break;
    }
    return {};
}

MenuRequest MenuBar::HandleKeyWhileOpen(const XEvent& event) {
    if (event.type != KeyPress) return {};
    XKeyEvent key = event.xkey;
    const KeySym sym = XLookupKeysym(&key, 0);
    const int count = static_cast<int>(titles_.size());
    switch (sym) {
    case XK_Escape:
        CloseDropDown();
        break;
    case XK_Left:
    case XK_Right:
        for (int step = 1; step < count; ++step) {
            const int index = (openIndex_ + (sym == XK_Right ? step : count - step)) % count;
            MenuRequest request = OpenRequest(index);
            if (request.kind != MenuRequest::Kind::Nothing) return request;
        }
        break;
    case XK_Up:
        MoveHotItem(-1);
        break;
    case XK_Down:
        MoveHotItem(1);
        break;
    case XK_Return:
    case XK_KP_Enter:
        if (hotItem_ >= 0) return ChooseRequest(hotItem_);
        break;
    default:
        break;
    }
    return {};
}

MenuRequest MenuBar::HandleEvent(const XEvent& event) {
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0) {
            if (event.xexpose.window == bar_) DrawBar();
            else DrawDropDown();
        }
        return {};
    case KeyPress:
    case KeyRelease:
        return IsOpen() ? HandleKeyWhileOpen(event) : MenuRequest{};
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        if (IsOpen()) return HandlePointerWhileOpen(event);
        if (event.xany.window != bar_) return {};
        if (event.type == MotionNotify) {
            UpdateBarOrigin();
            const int title = TitleAt(event.xmotion.x_root, event.xmotion.y_root);
            if (title != hotTitle_) {
                hotTitle_ = title;
                DrawBar();
            }
        } else if (event.type == ButtonPress && event.xbutton.button == Button1) {
            UpdateBarOrigin();
            const int title = TitleAt(event.xbutton.x_root, event.xbutton.y_root);
            if (title >= 0) return OpenRequest(title);
        }
        return {};
    case LeaveNotify:
        if (hotTitle_ >= 0) {
            hotTitle_ = -1;
            DrawBar();
        }
        return {};
    default:
        return {};
    }
}

}  // namespace winlayer::x11
