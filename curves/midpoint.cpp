#include "curves/midpoint.h"

#include <vector>

#include "curves/blend.h"
#include "curves/math_manager.h"
#include "curves/work_count.h"

namespace {

// One level of subdivision works on three polygons of n points: the midpoint
// triangle is built in `work` in place (each step is MidpointPolygon of the
// step before), while `left` collects the first points and `right` the last
// points of its rows: the halves' control polygons, `left` from the first
// point to the apex, `right` from the apex to the last point.
struct SubdivisionScratch {
    std::size_t n;
    std::vector<Point2> points;  // 3·n per level: work, left, right

    Point2* Work(int depth) { return &points[static_cast<std::size_t>(depth) * 3 * n]; }
    Point2* Left(int depth) { return Work(depth) + n; }
    Point2* Right(int depth) { return Work(depth) + 2 * n; }
};

// Appends Subdivide(polygon, levels) to `out`, leaving out its first point when
// `skipFirst` is set (that point already ends the previous piece).
void AppendSubdivision(const Point2* polygon, int levels, int depth, bool skipFirst, SubdivisionScratch& scratch,
                       PointList& out) {
    CountSplit();
    const std::size_t n = scratch.n;
    Point2* work = scratch.Work(depth);
    Point2* left = scratch.Left(depth);
    Point2* right = scratch.Right(depth);
    for (std::size_t i = 0; i < n; ++i) {
        work[i] = polygon[i];
    }
    for (std::size_t size = n; size > 1; --size) {
        left[n - size] = work[0];
        right[size - 1] = work[size - 1];
        for (std::size_t i = 0; i + 1 < size; ++i) {
            work[i] = Midpoint(work[i], work[i + 1]);
        }
    }
    left[n - 1] = work[0];
    right[0] = work[0];

    if (levels == 1) {
        out.insert(out.end(), left + (skipFirst ? 1 : 0), left + n);
        out.insert(out.end(), right + 1, right + n);
        return;
    }
    AppendSubdivision(left, levels - 1, depth + 1, skipFirst, scratch, out);
    AppendSubdivision(right, levels - 1, depth + 1, true, scratch, out);
}

void AppendSubdivision(const PointList& points, int levels, PointList& out) {
    if (points.empty()) {
        return;
    }
    // A single point is its own subdivision at every level.
    if (points.size() == 1) {
        out.push_back(points.front());
        return;
    }
    levels = ClampedCurveDetail(levels);
    SubdivisionScratch scratch{points.size(), {}};
    scratch.points.resize(static_cast<std::size_t>(levels) * 3 * points.size());
    AppendSubdivision(points.data(), levels, 0, false, scratch, out);
}

}  // namespace

PointList Subdivide(const PointList& points, std::int32_t levels) {
    PointList result;
    AppendSubdivision(points, levels, result);
    return result;
}

void Math_Manager::ComputeMidpointSubdivision(int levels) {
    // Filling displayPoints in place keeps its capacity across recomputes.
    displayPoints.clear();
    if (levels == 1) {
        displayPoints.assign(controlPoints.begin(), controlPoints.end());
        return;
    }
    AppendSubdivision(controlPoints, levels, displayPoints);
}
