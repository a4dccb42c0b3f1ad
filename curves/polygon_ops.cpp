/*
 * Both functions turn n points into a new list of n − 1, one per pair of neighbours, and leave the
 * input alone. Repeated calls therefore shrink four points to three, two, one and then none.
 */
#include "curves/polygon_ops.h"

#include "curves/blend.h"

PointList LerpPolygon(const PointList& points, float t) {
    PointList result;
    if (points.size() < 2) {
        return result;
    }
    result.reserve(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        result.push_back(Blend(points[i], points[i + 1], t));
    }
    return result;
}

PointList MidpointPolygon(const PointList& points) {
    PointList result;
    if (points.size() < 2) {
        return result;
    }
    result.reserve(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        result.push_back(Midpoint(points[i], points[i + 1]));
    }
    return result;
}
