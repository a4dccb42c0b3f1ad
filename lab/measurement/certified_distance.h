// The Hausdorff distance between a polyline and the true curve of a control
// polygon, enclosed: both one-sided distances by branch and bound, the curve
// subdivided (de Casteljau at 1/2, in double) and the polyline's segments
// bisected until the enclosure of the largest distance is narrow enough. What
// is not yet sampled is bounded, not guessed:
// - a piece of the curve lies in the convex hull of its control points, so
//   within e (the largest distance of its control points from its chord) of
//   the chord, and every point of the chord lies within e of the piece;
// - the distance to a segment is convex, so along a chord or a sub-segment it
//   is largest at an end.
// The enclosure is widened by the roundings of the double arithmetic.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "curves/point.h"
#include "lab/measurement/reference.h"

namespace lab {

// The half-width asked: at most this fraction of the distance or this many
// pixels, whichever is larger.
constexpr double kRelativeAccuracy = 1e-6;
constexpr double kAbsoluteAccuracyPx = 1e-9;

struct DistanceEnclosure {
    double lowPx;
    double highPx;
    double MiddlePx() const { return lowPx + (highPx - lowPx) / 2.0; }
    double HalfWidthPx() const { return (highPx - lowPx) / 2.0; }
};

class CurveTree;

// One control polygon's true curve, subdivided as the distances ask; the
// pieces are kept between calls, so later polylines of the same curve start
// from them.
class CertifiedDistance {
public:
    explicit CertifiedDistance(const PointList& controlPoints);
    ~CertifiedDistance();
    CertifiedDistance(const CertifiedDistance&) = delete;
    CertifiedDistance& operator=(const CertifiedDistance&) = delete;

    // The Hausdorff distance, both ways, to the accuracy asked.
    DistanceEnclosure Hausdorff(const PointList& polyline) const;
    DistanceEnclosure Hausdorff(const std::vector<ExactPoint>& polyline) const;

    // For each segment of the polyline, the largest distance of its points
    // from the curve (the polyline's side, segment by segment), each to the
    // accuracy asked for its own value.
    std::vector<DistanceEnclosure> SegmentDistances(const PointList& polyline) const;

private:
    std::unique_ptr<CurveTree> tree_;
};

}  // namespace lab
