#pragma once

#include "curves/point.h"
#include "curves/work_count.h"

// u·b + (1 − u)·a for x and y: 1 − u formed in double, both products and
// their sum in double, the sum rounded to float. u = 0 gives a, u = 1 gives b.
inline Point2 Blend(const Point2& a, const Point2& b, float u) {
    CountBlend();
    const double wb = static_cast<double>(u);
    const double wa = 1.0 - wb;
    return {static_cast<float>(wb * static_cast<double>(b.x) + wa * static_cast<double>(a.x)),
            static_cast<float>(wb * static_cast<double>(b.y) + wa * static_cast<double>(a.y))};
}

// a·0.5 + b·0.5 for x and y, in double, rounded to float: the point halfway.
inline Point2 Midpoint(const Point2& a, const Point2& b) {
    CountBlend();
    return {static_cast<float>(static_cast<double>(a.x) * 0.5 + static_cast<double>(b.x) * 0.5),
            static_cast<float>(static_cast<double>(a.y) * 0.5 + static_cast<double>(b.y) * 0.5)};
}
