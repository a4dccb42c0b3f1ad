// The scene as SVG: 640 × 480 pixels on black, in the program's drawing
// order (shells, control polygon, curves, markers) and colours. Each layer is
// a <g> with an id: "shells", "control-polygon", "curve-nli" (-bb,
// -midpoint), "markers" and, for overlays, "legend".
#pragma once

#include <ostream>

#include "lab/scene.h"

namespace lab {

void WriteSvg(std::ostream& out, const Scene& scene);

// "rgb(179,26,26)": the colour as an 8-bit frame buffer stores it.
std::string SvgColour(const Colour& colour);

}  // namespace lab
