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
        result.push_back({static_cast<float>(static_cast<double>(points[i].x) * 0.5 + static_cast<double>(points[i + 1].x) * 0.5),
                          static_cast<float>(static_cast<double>(points[i].y) * 0.5 + static_cast<double>(points[i + 1].y) * 0.5)});
    }
    return result;
}
