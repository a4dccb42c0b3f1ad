// The scene as SVG: 640 × 480 pixels on black, in the program's drawing
// order (render/scene.h: shells, control polygon, curves, markers) and colours. Each layer is
// a <g> with an id: "shells", "control-polygon", "curve-nli" (-bb,
// -midpoint), "markers" and, for overlays, "legend".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "lab/drawing/scene.h"

namespace lab {

void WriteSvg(std::ostream& out, const Scene& scene);

// Scenes side by side, each 640 pixels wide, on one canvas; each panel is a
// <g id="panel-nli"> (-bb, -midpoint) whose layers' ids start "nli-" and so
// on. A single scene is written as WriteSvg writes it.
void WriteSvgPanels(std::ostream& out, const std::vector<Scene>& panels);

// "rgb(179,26,26)": the colour as an 8-bit frame buffer stores it.
std::string SvgColour(const Colour& colour);

}  // namespace lab
