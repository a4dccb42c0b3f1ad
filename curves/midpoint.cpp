#include "curves/math_manager.h"
#include "curves/polygon_ops.h"

PointList Subdivide(const PointList& points, std::int32_t levels) {
    if (points.empty()) {
        return {};
    }
    if (levels < 1) {
        levels = 1;
    }
    PointList current = points;
    PointList left;
    PointList right;
    while (current.size() > 1) {
        left.push_back(current.front());
        right.insert(right.begin(), current.back());
        current = MidpointPolygon(current);
    }
    const Point2 apex = current.front();
    left.push_back(apex);
    if (levels == 1) {
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
    right.insert(right.begin(), apex);
    PointList result = Subdivide(left, levels - 1);
    const PointList second = Subdivide(right, levels - 1);
    result.insert(result.end(), second.begin() + 1, second.end());
    return result;
}

void Math_Manager::ComputeMidpointSubdivision(int levels) {
    if (levels == 1) {
        displayPoints = controlPoints;
        return;
    }
    displayPoints = Subdivide(controlPoints, levels);
}
