// What the curve tests share: exact point equality, readable points in
// failure messages, the named fixtures and a model as after start-up.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "curves/math_manager.h"
#include "curves/midpoint.h"
#include "curves/polygon_ops.h"
#include "tests/support/curve_fixtures.h"

// Exact equality: curve results are exact to the bit.
inline bool operator==(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point2& a, const Point2& b) { return !(a == b); }

inline void PrintTo(const Point2& p, std::ostream* os) {
    os->precision(9);
    *os << "(" << p.x << ", " << p.y << ")";
}

// A Math_Manager with its binomial table built, as after start-up.
class CurveTest : public ::testing::Test {
protected:
    CurveTest() { manager.GeneratePascalsTriangle(); }

    Math_Manager manager;
};
