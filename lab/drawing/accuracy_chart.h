// The accuracy chart of the papers on evaluating Bézier curves: each sample's
// relative error ‖p̂ − p‖ / ‖p‖ against its condition number
// Σ‖b(i)‖B(i,n)(t) / ‖p(t)‖, log-log, one mark per sample and algorithm,
// with the lines u·κ (u = 2^-24, the float unit roundoff: what a backward
// stable evaluation in float may reach) and, where compensated de Casteljau
// is shown, its bound u + 2γ(3n)²·κ. A scene of 640 × 480 pixels, so that
// it is drawn as SVG and, where the build has it, as the program's PNG.
#pragma once

#include <vector>

#include "curves/point.h"
#include "lab/drawing/scene.h"

namespace lab {

// Samples where the curve passes through the origin (no condition number)
// are left out; an error of 0 is marked on the chart's floor.
Scene BuildAccuracyChart(const PointList& controlPoints, const std::vector<CurveAlgorithm>& algorithms, int detail);

// The colour of each evaluating algorithm's marks.
Colour AccuracyColour(CurveAlgorithm algorithm);

}  // namespace lab
