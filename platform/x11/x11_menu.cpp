/*
 * Draws a window's menu bar and its one drop-down with Xlib and Xft, and turns pointer events over
 * them into hits for the core's menu tracking. HandleEvent finds what lies under the pointer and
 * ends in NotifyMenuPointer; Refresh goes the other way, reads the items and the tracking state,
 * then lays out, grabs, shows or hides, and draws. The selected title and the hot item are set in
 * Refresh alone, so the core's state decides what is highlighted while the menu is tracked.
 * Drawing and hit testing share the positions that the two layout methods store, so a layout must
 * come before either.
 */
#include "x11/x11_menu.h"

#include "core/menu_tracking.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <iterator>

namespace winlayer::x11 {

namespace {

// At scale 1; each is scale times as large at a larger scale.
constexpr int kTitlePadding = 7;
constexpr int kItemHeight = 22;  // with the default font; larger fonts take more
constexpr int kTextMargin = 2;   // above and below the text of a title or item, at least
constexpr int kSeparatorHeight = 9;
constexpr int kCheckGutter = 28;  // left of the item text: room for the check mark
constexpr int kItemRightPadding = 40;
constexpr int kMinDropDownWidth = 120;

// Ties a field of MenuColours to its value, red in the high byte. The constructor allocates and
// the destructor frees by walking the same table.
struct PaletteEntry {
    XftColor MenuColours::*colour;
    unsigned rgb;
};

constexpr PaletteEntry kPalette[] = {
    {&MenuColours::text, 0x000000},
    {&MenuColours::grayedText, 0x6D6D6D},
    {&MenuColours::barBack, 0xFFFFFF},
    {&MenuColours::titleHot, 0xE5F3FF},
    {&MenuColours::titleHotBorder, 0xCCE8FF},
    {&MenuColours::titleOpen, 0xCCE8FF},
    {&MenuColours::titleOpenBorder, 0x99D1FF},
    {&MenuColours::dropBack, 0xF2F2F2},
    {&MenuColours::dropBorder, 0xCCCCCC},
    {&MenuColours::itemHot, 0x91C9F7},
    {&MenuColours::separator, 0xD7D7D7},
};
// The division counts the fields because MenuColours holds nothing but XftColor members; a new
// colour without a table row stops the build.
static_assert(std::size(kPalette) == sizeof(MenuColours) / sizeof(XftColor), "every colour has its entry");

XRenderColor Rgb(unsigned rgb) {
    // Multiplying by 0x101 repeats the byte, which stretches 8 bits over the full 16-bit range:
    // 0x6D becomes 0x6D6D and 0xFF becomes 0xFFFF. A plain shift would leave white at 0xFF00.
    auto channel = [rgb](int shift) { return static_cast<unsigned short>(((rgb >> shift) & 0xFFu) * 0x101u); };
    return XRenderColor{channel(16), channel(8), channel(0), 0xFFFF};
}

bool IsPointerEvent(int type) { return type == ButtonPress || type == ButtonRelease || type == MotionNotify; }

}  // namespace

// The initialisers run in the order of the members' declaration, and some need earlier ones:
// Scaled() reads scale_, and both heights read font_. Keep that order when moving members. At
// scale 2 a bar row is at least 40 pixels high; a font with ascent 30 and descent 8 makes it 30 +
// 8 + 4 = 42.
MenuBar::MenuBar(const Connection& connection, Window frame, HWND hwnd, int width, HMENU menu)
    : connection_(connection),
      display_(connection.display()),
      hwnd_(hwnd),
      menu_(menu),
      width_(width),
      scale_(connection.scale()),
      font_(MenuFont::Open(connection, scale_)),
      rowHeight_(std::max(Scaled(kNativeMenuBarHeight), font_->Ascent() + font_->Descent() + 2 * Scaled(kTextMargin))),
      itemHeight_(std::max(Scaled(kItemHeight), font_->Ascent() + font_->Descent() + 2 * Scaled(kTextMargin))) {
    const int screen = connection.screen();
    Visual* visual = DefaultVisual(display_, screen);
    Colormap colormap = DefaultColormap(display_, screen);

    for (const PaletteEntry& entry : kPalette) {
        XRenderColor value = Rgb(entry.rgb);
        XftColorAllocValue(display_, visual, colormap, &value, &(colours_.*entry.colour));
    }

    // The titles never change their text: the rows they take are those of the start.
    LayOutTitles();
    XSetWindowAttributes attributes{};
    // Without a background the server does not clear exposed parts first, so no blank area flashes
    // before the pixmap is copied in.
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | kPointerEventMask | LeaveWindowMask;
    // height_ comes from the title layout just done; before it the height would be 0, which X
    // refuses for a window.
    bar_ = XCreateWindow(display_, frame, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0,
                         CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    // XCopyArea needs the same depth on both sides, so the pixmap must have the depth that the bar
    // inherits through its parent.
    barPixmap_ = XCreatePixmap(display_, bar_, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                               static_cast<unsigned>(DefaultDepth(display_, screen)));
    barDraw_ = XftDrawCreate(display_, barPixmap_, visual, colormap);
    // A GC fits any drawable of the same root and depth, so this one also serves the drop-down's
    // pixmaps.
    gc_ = XCreateGC(display_, barPixmap_, 0, nullptr);

    // The drop-down reuses the attributes, including the missing background. Override-redirect
    // keeps the window manager from placing or framing it. Leave events are dropped from its mask
    // because hovering concerns the bar's titles.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.event_mask = ExposureMask | kPointerEventMask;
    // A child of the root, so the frame does not clip it. The size 1 by 1 is a placeholder, since
    // X refuses 0; ShowDropDown sets the real one before mapping.
    dropDown_ = XCreateWindow(display_, connection.root(), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixmap | CWOverrideRedirect | CWSaveUnder | CWEventMask, &attributes);
    const Atom type = connection.atoms().netWmWindowTypeDropdownMenu;
    XChangeProperty(display_, dropDown_, connection.atoms().netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    XSetTransientForHint(display_, dropDown_, frame);

    // Fills the pixmap; the bar is not mapped yet, and the Expose that follows mapping draws it
    // again.
    DrawBar();
}

// Also after a lost connection: Xlib then sends nothing, and what Xft holds
// on our side is freed all the same.
MenuBar::~MenuBar() {
    // First, while bar_, the window that holds the grab, still exists. Does nothing if the menu is
    // not tracked.
    Grab(false);
    // These two exist once a drop-down has been shown. The XftDraw goes before the pixmap it draws
    // on, here and for the bar.
    if (dropDraw_ != nullptr) XftDrawDestroy(dropDraw_);
    if (dropPixmap_ != 0) XFreePixmap(display_, dropPixmap_);
    XDestroyWindow(display_, dropDown_);
    XftDrawDestroy(barDraw_);
    XFreeGC(display_, gc_);
    XFreePixmap(display_, barPixmap_);
    XDestroyWindow(display_, bar_);
    const int screen = connection_.screen();
    for (const PaletteEntry& entry : kPalette)
        XftColorFree(display_, DefaultVisual(display_, screen), DefaultColormap(display_, screen),
                     &(colours_.*entry.colour));
    font_.reset();
}

// The text as the menu model shows it, its mnemonic underlined.
void MenuBar::DrawText(const Surface& surface, const XftColor& colour, int x, int top, int height,
                       const std::string& text, int mnemonic) {
    if (text.empty()) return;
    // Centres the font's full height, then goes down to the baseline: with height 22, ascent 12
    // and descent 4 it lies (22 - 16) / 2 + 12 = 15 below top.
    const int baseline = top + (height - (font_->Ascent() + font_->Descent())) / 2 + font_->Ascent();
    font_->Draw(surface, colour, x, baseline, text);
    // An index outside the text, such as the default -1, means no underline.
    if (mnemonic < 0 || mnemonic >= static_cast<int>(text.size())) return;
    const auto at = static_cast<std::size_t>(mnemonic);
    // The underline starts where the text before the mnemonic ends; with mnemonic 0 that width is
    // 0 and it starts at x.
    const int left = x + font_->TextWidth(text.substr(0, at));
    XSetForeground(display_, gc_, colour.pixel);
    XFillRectangle(display_, surface.drawable, gc_, left, baseline + Scaled(1),
                   static_cast<unsigned>(std::max(1, font_->TextWidth(text.substr(at, 1)))),
                   static_cast<unsigned>(Scaled(1)));
}

// Drawn, not a glyph: every menu font shows it.
void MenuBar::DrawCheckMark(const Surface& surface, const XftColor& colour, int top, int height) {
    // The mark stays inside the check gutter, from 9 to 18 of its 28 units. For a 22 high item at
    // top 2 and scale 1 the middle is 13, and the line runs (9,13), (12,16), (18,9).
    const int middle = top + height / 2;
    XPoint mark[] = {{static_cast<short>(Scaled(9)), static_cast<short>(middle)},
                     {static_cast<short>(Scaled(12)), static_cast<short>(middle + Scaled(3))},
                     {static_cast<short>(Scaled(18)), static_cast<short>(middle - Scaled(4))}};
    XSetForeground(display_, gc_, colour.pixel);
    XSetLineAttributes(display_, gc_, static_cast<unsigned>(Scaled(2)), LineSolid, CapButt, JoinMiter);
    XDrawLines(display_, surface.drawable, gc_, mark, 3, CoordModeOrigin);
}

// A title that does not fit after the others of its row starts the next row.
void MenuBar::LayOutTitles() {
    // Built anew on each Refresh, so that a title's grayed state follows the menu model.
    titles_.clear();
    int x = 0;
    int y = 0;
    for (const MenuItemView& view : MenuItems(menu_)) {
        Title title;
        title.text = view.text;
        title.mnemonic = view.mnemonic;
        title.grayed = view.grayed;
        title.width = font_->TextWidth(title.text) + 2 * Scaled(kTitlePadding);
        // The test for x > 0 lets a title wider than the whole bar stay in a row it starts,
        // instead of leaving an empty row above. In a bar 200 wide, titles of 90, 80 and 60 put
        // the third on the next row, as 170 + 60 exceeds 200.
        if (x > 0 && x + title.width > width_) {
            x = 0;
            y += rowHeight_;
        }
        title.x = x;
        title.y = y;
        x += title.width;
        titles_.push_back(title);
    }
    // The last row counts too, so even a menu without titles has a bar one row high.
    height_ = y + rowHeight_;
}

// Stacks the items downwards and derives the drop-down's size from them. With the default font at
// scale 1, an item, a separator and an item start at 2, 24 and 33, and the height is 55 + 2 = 57.
void MenuBar::LayOutItems(HMENU popup) {
    items_.clear();
    int y = Scaled(2);
    int widest = 0;
    for (const MenuItemView& view : MenuItems(popup)) {
        Item item;
        item.view = view;
        item.y = y;
        item.height = view.separator ? Scaled(kSeparatorHeight) : itemHeight_;
        y += item.height;
        widest = std::max(widest, font_->TextWidth(view.text));
        items_.push_back(item);
    }
    // At scale 1 a widest text of 40 gives 28 + 40 + 40 = 108, so the minimum of 120 applies; a
    // text of 100 gives 168.
    dropWidth_ = std::max(Scaled(kMinDropDownWidth), Scaled(kCheckGutter) + widest + Scaled(kItemRightPadding));
    dropHeight_ = y + Scaled(2);
}

void MenuBar::DrawBar() {
    const Surface surface{barPixmap_, barDraw_, gc_};
    XftDrawRect(barDraw_, &colours_.barBack, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const Title& title = titles_[i];
        const int index = static_cast<int>(i);
        // A title counts as open while its drop-down is shown. Otherwise it is hot by the core's
        // selection during tracking, and by the pointer outside it, so a leftover hover cannot
        // light a second title.
        const bool open = index == selectedTitle_ && shownPopup_ != nullptr;
        const bool hot = !open && (grabbed_ ? index == selectedTitle_ : index == hoverTitle_);
        if (open || hot) {
            // The border colour fills the whole title and the inner colour then covers all but the
            // edges.
            XftDrawRect(barDraw_, &(open ? colours_.titleOpenBorder : colours_.titleHotBorder), title.x, title.y,
                        static_cast<unsigned>(title.width), static_cast<unsigned>(rowHeight_));
            const int border = Scaled(1);
            XftDrawRect(barDraw_, &(open ? colours_.titleOpen : colours_.titleHot), title.x + border, title.y + border,
                        static_cast<unsigned>(title.width - 2 * border),
                        static_cast<unsigned>(rowHeight_ - 2 * border));
        }
        DrawText(surface, title.grayed ? colours_.grayedText : colours_.text, title.x + Scaled(kTitlePadding), title.y,
                 rowHeight_, title.text, title.mnemonic);
    }
    XCopyArea(display_, barPixmap_, bar_, DefaultGC(display_, connection_.screen()), 0, 0,
              static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0, 0);
}

void MenuBar::DrawDropDown() {
    // An Expose can still arrive after the drop-down was hidden; then there is nothing to draw.
    if (shownPopup_ == nullptr || dropDraw_ == nullptr) return;
    const Surface surface{dropPixmap_, dropDraw_, gc_};
    const auto width = static_cast<unsigned>(dropWidth_);
    const auto height = static_cast<unsigned>(dropHeight_);
    const int one = Scaled(1);
    const auto oneWide = static_cast<unsigned>(one);
    const int gutter = Scaled(kCheckGutter);
    XftDrawRect(dropDraw_, &colours_.dropBorder, 0, 0, width, height);
    XftDrawRect(dropDraw_, &colours_.dropBack, one, one, width - 2 * oneWide, height - 2 * oneWide);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.view.separator) {
            XftDrawRect(dropDraw_, &colours_.separator, gutter, item.y + item.height / 2,
                        width - static_cast<unsigned>(gutter) - 2 * oneWide, oneWide);
            // Skips the highlight, check mark and text, none of which a separator has.
            continue;
        }
        if (static_cast<int>(i) == hotItem_)
            XftDrawRect(dropDraw_, &colours_.itemHot, 2 * one, item.y, width - 4 * oneWide,
                        static_cast<unsigned>(item.height));
        const XftColor& colour = item.view.grayed ? colours_.grayedText : colours_.text;
        if (item.view.checked) DrawCheckMark(surface, colour, item.y, item.height);
        DrawText(surface, colour, gutter, item.y, item.height, item.view.text, item.view.mnemonic);
    }
    XCopyArea(display_, dropPixmap_, dropDown_, DefaultGC(display_, connection_.screen()), 0, 0, width, height, 0, 0);
}

// Called on each Refresh with an open drop-down. The window is placed and its pixmap rebuilt when
// the popup, title or size changed; otherwise, as when the highlight moves, it is redrawn in
// place. selectedTitle_ must be a valid index, which Refresh checks.
void MenuBar::ShowDropDown(HMENU popup) {
    // Saved first, since LayOutItems overwrites both.
    const int oldWidth = dropWidth_;
    const int oldHeight = dropHeight_;
    LayOutItems(popup);
    const bool moved =
        popup != shownPopup_ || selectedTitle_ != shownTitle_ || dropWidth_ != oldWidth || dropHeight_ != oldHeight;
    shownPopup_ = popup;
    shownTitle_ = selectedTitle_;
    if (!moved) {
        DrawDropDown();
        return;
    }
    // The frame may have moved since the origin was last read, and the drop-down is placed in root
    // coordinates.
    UpdateBarOrigin();
    const Title& title = titles_[static_cast<std::size_t>(selectedTitle_)];
    const RECT titleOnScreen = {barRootX_ + title.x, barRootY_ + title.y, barRootX_ + title.x + title.width,
                                barRootY_ + title.y + rowHeight_};
    // The monitor is chosen by the title's centre, so a frame across two monitors opens the
    // drop-down on the one that holds most of the title's middle.
    const RECT screen = connection_.MonitorAt((titleOnScreen.left + titleOnScreen.right) / 2,
                                              (titleOnScreen.top + titleOnScreen.bottom) / 2);
    const POINT at = PlaceDropDown(titleOnScreen, SIZE{dropWidth_, dropHeight_}, screen);
    dropX_ = at.x;
    dropY_ = at.y;

    // The pixmap has exactly the drop-down's size, so a new one replaces it.
    if (dropDraw_ != nullptr) XftDrawDestroy(dropDraw_);
    if (dropPixmap_ != 0) XFreePixmap(display_, dropPixmap_);
    dropPixmap_ =
        XCreatePixmap(display_, dropDown_, static_cast<unsigned>(dropWidth_), static_cast<unsigned>(dropHeight_),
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
}

void MenuBar::HideDropDown() {
    if (shownPopup_ == nullptr) return;
    // With this cleared, InDropDown finds nothing and DrawBar stops drawing the title as open. The
    // pixmap stays until the next drop-down or the destructor.
    shownPopup_ = nullptr;
    shownTitle_ = -1;
    items_.clear();
    XUnmapWindow(display_, dropDown_);
}

// While the menu is tracked it is modal: a click anywhere else, in another
// program's window too, leaves it.
void MenuBar::Grab(bool grab) {
    // Refresh calls this every time; the server is asked when the state changes.
    if (grab == grabbed_) return;
    grabbed_ = grab;
    if (grab) {
        // With owner_events True, events over this program's own windows still go to those
        // windows, and the rest go to the bar. That is why Takes accepts pointer events of other
        // windows during a grab.
        XGrabPointer(display_, bar_, True, kPointerEventMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(display_, bar_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    } else {
        XUngrabPointer(display_, CurrentTime);
        XUngrabKeyboard(display_, CurrentTime);
    }
}

// The order matters: the titles are laid out before the core's index is checked against them, and
// the grab, selection and drop-down are settled before DrawBar, which reads all three.
void MenuBar::Refresh() {
    LayOutTitles();
    const MenuTrackingView view = MenuTrackingOf(hwnd_);
    Grab(view.active);
    // An index out of range becomes -1, which also hides the drop-down and keeps ShowDropDown from
    // indexing outside titles_.
    selectedTitle_ = view.title >= 0 && view.title < static_cast<int>(titles_.size()) ? view.title : -1;
    hotItem_ = view.hotItem;
    if (view.dropDown != nullptr && selectedTitle_ >= 0) ShowDropDown(view.dropDown);
    else HideDropDown();
    DrawBar();
}

// Asks the server, which costs a round trip, because a window manager may put the frame inside a
// window of its own. child is an output the call requires.
void MenuBar::UpdateBarOrigin() {
    Window child = 0;
    XTranslateCoordinates(display_, bar_, connection_.root(), 0, 0, &barRootX_, &barRootY_, &child);
}

// Relies on the origin from the last UpdateBarOrigin. The right and bottom edges are excluded, so
// neighbouring titles share no pixel: with the bar at 100, a title at 40 and 44 wide covers root x
// 140 to 183.
int MenuBar::TitleAt(int rootX, int rootY) const {
    const int x = rootX - barRootX_;
    const int y = rootY - barRootY_;
    for (std::size_t i = 0; i < titles_.size(); ++i)
        if (x >= titles_[i].x && x < titles_[i].x + titles_[i].width && y >= titles_[i].y &&
            y < titles_[i].y + rowHeight_)
            return static_cast<int>(i);
    return -1;
}

bool MenuBar::InDropDown(int rootX, int rootY) const {
    return shownPopup_ != nullptr && rootX >= dropX_ && rootX < dropX_ + dropWidth_ && rootY >= dropY_ &&
           rootY < dropY_ + dropHeight_;
}

// Keys are never the bar's: the core decides whether the menu takes them,
// also when the keyboard grab brings them to the bar's window. Nor are the
// pointer's events over the client window (x11_input.cpp).
bool MenuBar::Takes(const XEvent& event) const {
    if (event.type == KeyPress || event.type == KeyRelease) return false;
    return Owns(event.xany.window) || (grabbed_ && IsPointerEvent(event.type));
}

// Untracked, the bar highlights the title under the pointer; nothing else changes.
void MenuBar::HandleHover(const XEvent& event) {
    // Stays -1 for a LeaveNotify, which clears the highlight.
    int title = -1;
    if (event.type == MotionNotify) {
        UpdateBarOrigin();
        title = TitleAt(event.xmotion.x_root, event.xmotion.y_root);
    }
    if (title == hoverTitle_) return;
    hoverTitle_ = title;
    DrawBar();
}

void MenuBar::HandleEvent(const XEvent& event) {
    if (event.type == Expose) {
        // Each draw copies the whole picture, so one at the end of a series of Expose events is
        // enough.
        if (event.xexpose.count == 0) {
            if (event.xexpose.window == bar_) DrawBar();
            else DrawDropDown();
        }
        return;
    }
    if (!IsPointerEvent(event.type)) {
        if (event.type == LeaveNotify && !grabbed_) HandleHover(event);
        return;
    }
    if (!grabbed_ && event.type == MotionNotify) {
        HandleHover(event);
        return;
    }
    const bool motion = event.type == MotionNotify;
    // Root coordinates, since during a grab the event may belong to another window, whose own x
    // and y would mean something else.
    const int rootX = motion ? event.xmotion.x_root : event.xbutton.x_root;
    const int rootY = motion ? event.xmotion.y_root : event.xbutton.y_root;
    MouseButton button = MouseButton::Left;
    if (!motion) {
        switch (event.xbutton.button) {
        case Button1: button = MouseButton::Left; break;
        case Button2: button = MouseButton::Middle; break;
        case Button3: button = MouseButton::Right; break;
        default: return;  // the wheel does nothing to a menu
        }
    }
    // During tracking the stored origin is used, which saves a round trip for each motion.
    if (!grabbed_) UpdateBarOrigin();

    // Left as it is when the pointer is over neither part; the core is told of that too, and so
    // learns of a click elsewhere.
    MenuHit hit;
    // Tested before the titles, because the drop-down lies on top where the two overlap.
    if (InDropDown(rootX, rootY)) {
        hit.kind = MenuHit::Kind::DropDown;
        const int y = rootY - dropY_;
        // The hit stays DropDown on separators and on the edges above and below the items. Grayed
        // items are reported like others, and the core decides what they do.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!items_[i].view.separator && y >= items_[i].y && y < items_[i].y + items_[i].height)
                hit = {MenuHit::Kind::Item, static_cast<int>(i)};
    } else if (const int title = TitleAt(rootX, rootY); title >= 0) {
        hit = {MenuHit::Kind::Title, title};
    }
    const MenuPointer what =
        motion ? MenuPointer::Motion : (event.type == ButtonPress ? MenuPointer::Press : MenuPointer::Release);
    // Last: the window, and this bar with it, may be gone afterwards.
    NotifyMenuPointer(hwnd_, what, button, hit);
}

}  // namespace winlayer::x11
