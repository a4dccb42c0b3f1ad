// The scene drawn as the program draws it, offscreen (render/scene_pixels.h:
// the program's pixel format and drawing functions), with the legend written
// into the frame, as an 8-bit RGB PNG. Linux only (the offscreen drawing goes
// through our own Win32 layer's headless backend); png_missing.cpp stands in
// for RenderPng elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lab/drawing/scene.h"

namespace lab {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom
};

// Throws std::runtime_error when no frame could be drawn.
Image RenderFrame(const Scene& scene);

// Throws std::runtime_error naming the file when it cannot be written; the
// file appears whole or not at all.
void WritePng(const std::string& path, const Image& image);

// Images of one height joined left to right.
Image SideBySide(const std::vector<Image>& images);

// The scenes drawn side by side and written to `path`; where the build has no
// PNG output, throws std::runtime_error saying so.
void RenderPng(const std::vector<Scene>& panels, const std::string& path);

}  // namespace lab
