// A 5 x 7 bitmap font of printable ASCII, standard C++: what the desktop
// backend's menus fall back to when no other font is usable, and what the
// lab's PNG legend is written in.
#pragma once

constexpr int kBitmapGlyphWidth = 5;
constexpr int kBitmapGlyphHeight = 7;
constexpr int kBitmapGlyphAdvance = kBitmapGlyphWidth + 1;

// The seven rows of c's glyph, top first, the leftmost pixel in bit 4; a
// character outside 0x20 to 0x7E has the glyph of '?'.
const unsigned char* BitmapGlyph(char c);
