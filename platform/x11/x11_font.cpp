/*
 * Supplies the menus with one font object that measures and draws UTF-8 text, whichever kind of
 * font could be had. MenuFont::Open tries Xft, then the core font, then the built-in bitmaps, and
 * the first that loads decides which subclass the caller gets. The core and built-in fonts measure
 * and draw the output of the same character filter, so a width agrees with what is drawn. Each
 * font object keeps a bare Display pointer, and two of them use it to free their font when
 * destroyed, so they must be destroyed before the connection closes.
 */
#include "x11/x11_font.h"

#include "resources/bitmap_font.h"
#include "core/startup.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace winlayer::x11 {

namespace {

constexpr char kXftFontFamily[] = "DejaVu Sans";
constexpr int kXftPixelSize = 12;  // at scale 1
constexpr char kCoreFontName[] = "fixed";

// Characters outside printable ASCII: what the core and built-in fonts draw for them.
std::string Printable(const std::string& utf8) {
    std::string shown;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Control characters and DEL become '?' too, so the result holds only codes 0x20 to 0x7E.
        if (byte < 0x80) {
            shown += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
            continue;
        }
        // One '?' stands for a whole multi-byte character: the loop below skips its continuation
        // bytes (10xxxxxx). "é" is C3 A9 in UTF-8 and gives one '?', not two.
        shown += '?';
        while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return shown;
}

// Owns the XftFont from construction on and closes it in the destructor; the display is only
// borrowed.
class XftMenuFont final : public MenuFont {
public:
    XftMenuFont(Display* display, XftFont* font) : display_(display), font_(font) {}
    ~XftMenuFont() override { XftFontClose(display_, font_); }
    int Ascent() const override { return font_->ascent; }
    int Descent() const override { return font_->descent; }
    int TextWidth(const std::string& text) const override {
        XGlyphInfo extents{};
        XftTextExtentsUtf8(display_, font_, reinterpret_cast<const FcChar8*>(text.data()),
                           static_cast<int>(text.size()), &extents);
        // The advance, not the width of the ink, so spaces at the end of the text count as well.
        return extents.xOff;
    }
    void Draw(const Surface& surface, const XftColor& colour, int x, int baseline,
              const std::string& text) const override {
        XftDrawStringUtf8(surface.xft, &colour, font_, x, baseline, reinterpret_cast<const FcChar8*>(text.data()),
                          static_cast<int>(text.size()));
    }

private:
    Display* display_;
    XftFont* font_;
};

class CoreMenuFont final : public MenuFont {
public:
    CoreMenuFont(Display* display, XFontStruct* font) : display_(display), font_(font) {}
    ~CoreMenuFont() override { XFreeFont(display_, font_); }
    int Ascent() const override { return font_->ascent; }
    int Descent() const override { return font_->descent; }
    int TextWidth(const std::string& text) const override {
        const std::string shown = Printable(text);
        return XTextWidth(font_, shown.data(), static_cast<int>(shown.size()));
    }
    void Draw(const Surface& surface, const XftColor& colour, int x, int baseline,
              const std::string& text) const override {
        const std::string shown = Printable(text);
        // The GC comes from the caller and may hold another font or colour, so both are set before
        // each draw.
        XSetFont(display_, surface.gc, font_->fid);
        XSetForeground(display_, surface.gc, colour.pixel);
        XDrawString(display_, surface.drawable, surface.gc, x, baseline, shown.data(), static_cast<int>(shown.size()));
    }

private:
    Display* display_;
    XFontStruct* font_;
};

// Holds no server resource, so it has nothing to load or free. Ascent, descent, widths and pixels
// are all multiplied by scale_.
class BuiltInMenuFont final : public MenuFont {
public:
    BuiltInMenuFont(Display* display, int scale) : display_(display), scale_(scale) {}
    int Ascent() const override { return kBitmapGlyphHeight * scale_; }
    int Descent() const override { return 2 * scale_; }
    int TextWidth(const std::string& text) const override {
        const int count = static_cast<int>(Printable(text).size());
        // The last glyph needs no gap after it, so one unscaled pixel is taken off. Empty text is
        // 0 wide, where the formula alone would give -scale_.
        return count > 0 ? (count * kBitmapGlyphAdvance - 1) * scale_ : 0;
    }
    void Draw(const Surface& surface, const XftColor& colour, int x, int baseline,
              const std::string& text) const override {
        std::vector<XRectangle> pixels;
        int left = x;
        for (const char c : Printable(text)) {
            const unsigned char* rows = BitmapGlyph(c);
            // The highest of the kBitmapGlyphWidth bits is the leftmost column. Row 0 starts
            // kBitmapGlyphHeight * scale_ above the baseline and the last row starts scale_ above
            // it, so glyphs stand on the baseline and nothing is drawn below.
            for (int row = 0; row < kBitmapGlyphHeight; ++row)
                for (int column = 0; column < kBitmapGlyphWidth; ++column)
                    if ((rows[row] >> (kBitmapGlyphWidth - 1 - column)) & 1u)
                        pixels.push_back({static_cast<short>(left + column * scale_),
                                          static_cast<short>(baseline - (kBitmapGlyphHeight - row) * scale_),
                                          static_cast<unsigned short>(scale_), static_cast<unsigned short>(scale_)});
            left += kBitmapGlyphAdvance * scale_;
        }
        XSetForeground(display_, surface.gc, colour.pixel);
        // The set pixels of all glyphs are gathered first, so the text takes one drawing call
        // instead of one per pixel.
        XFillRectangles(display_, surface.drawable, surface.gc, pixels.data(), static_cast<int>(pixels.size()));
    }

private:
    Display* display_;
    int scale_;
};

// A font that fontconfig matched may still lack the letters (a symbol font).
XftFont* OpenUsableXftFont(const Connection& connection, int scale) {
    // At scale 2 this asks for "DejaVu Sans:pixelsize=24".
    const std::string name = std::string(kXftFontFamily) + ":pixelsize=" + std::to_string(kXftPixelSize * scale);
    XftFont* font = XftFontOpenName(connection.display(), connection.screen(), name.c_str());
    if (font != nullptr && !XftCharExists(connection.display(), font, 'M')) {
        // The font is closed here because the caller sees only null and goes on to the core font.
        XftFontClose(connection.display(), font);
        return nullptr;
    }
    return font;
}

// Tests take the core fonts away with ONDREL_TEST_NO_CORE_FONTS=1: every X
// server has "fixed", so nothing else shows the last fallback.
XFontStruct* OpenCoreFont(Display* display) {
    const char* noCoreFonts = std::getenv("ONDREL_TEST_NO_CORE_FONTS");
    if (noCoreFonts != nullptr && std::string(noCoreFonts) == "1") return nullptr;
    return XLoadQueryFont(display, kCoreFontName);
}

}  // namespace

std::unique_ptr<MenuFont> MenuFont::Open(const Connection& connection, int scale) {
    Display* display = connection.display();
    // The new object takes over the font, so nothing here closes it.
    if (XftFont* font = OpenUsableXftFont(connection, scale)) return std::make_unique<XftMenuFont>(display, font);
    if (XFontStruct* font = OpenCoreFont(display)) {
        std::fprintf(stderr, "%s: no usable Xft font; the menus use the X server's core font\n", ProgramName().c_str());
        return std::make_unique<CoreMenuFont>(display, font);
    }
    std::fprintf(stderr, "%s: no usable Xft or core font; the menus use the built-in bitmap font\n",
                 ProgramName().c_str());
    return std::make_unique<BuiltInMenuFont>(display, scale);
}

}  // namespace winlayer::x11
