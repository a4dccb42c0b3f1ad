// The menus' text: DejaVu Sans through Xft where fontconfig finds a usable
// font, else the X server's core font "fixed", else a 5 x 7 bitmap font of
// our own, so the menus always show their text. Taking a fallback writes
// one line to the standard error.
#pragma once

#include "x11/x11_display.h"

#include <X11/Xft/Xft.h>

#include <memory>
#include <string>

namespace winlayer::x11 {

// A pixmap to draw on, as Xft and as core requests see it.
struct Surface {
    Drawable drawable = 0;
    XftDraw* xft = nullptr;
    GC gc = nullptr;
};

class MenuFont {
public:
    // Never null: the built-in font cannot fail. At `scale` times its size,
    // drawn at that size (the built-in font's pixels scale x scale); the core
    // font "fixed" has one size only.
    static std::unique_ptr<MenuFont> Open(const Connection& connection, int scale);

    virtual ~MenuFont() = default;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    virtual int TextWidth(const std::string& text) const = 0;
    // Text in UTF-8; the core and built-in fonts show what lies outside
    // their characters as '?'.
    virtual void Draw(const Surface& surface, const XftColor& colour, int x, int baseline,
                      const std::string& text) const = 0;
};

}  // namespace winlayer::x11
