// PNG output where the build has none: it needs the headless backend of our
// own Win32 layer and libpng, which only the Linux build has.
#include <stdexcept>

#include "lab/drawing/png_render.h"
#include "lab/subcommand.h"

namespace lab {

void RenderPng(const std::vector<Scene>&, const std::string&) {
    throw std::runtime_error("PNG output needs the Linux build; write an .svg instead");
}

std::string PngNote() {
    return "This build has no PNG output: rendering a PNG needs the headless backend of ondrel's\n"
           "own Win32 layer and libpng, which only the Linux build has. SVG output works.\n";
}

}  // namespace lab
