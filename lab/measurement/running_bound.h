// Running (a posteriori) error bounds: the program's NLI and BB-Form points
// recomputed with the very arithmetic of curves/ (the same float stores, the
// same double operations in the same order, so the same bits), while the
// rounding errors that this evaluation actually committed are summed up, as
// running error analysis does. Each float store's own error is known exactly
// (the difference of a double and its float rounding is a double); each
// double rounding is bounded by half an ulp of the value it met. The bound
// follows the values of this one evaluation, so it is as small as its
// roundings were, and never below the true error. docs/lab/running_bound.md
// derives it.
#pragma once

#include "curves/point.h"

namespace lab {

struct RunningPoint {
    Point2 point;
    // Bounds on |x̂ − x(t)| and |ŷ − y(t)| against the true curve point.
    double errorX;
    double errorY;
};

// NLIPoint(0, n, t) of curves/nli.cpp: de Casteljau's triangle of Blends.
RunningPoint NliRunning(const PointList& controlPoints, float t);

// BBFormPoint(t) of curves/bbform.cpp: the weights from pow, summed in order.
RunningPoint BBFormRunning(const PointList& controlPoints, float t);

// NliRunning or BBFormRunning; only those two.
RunningPoint Running(CurveAlgorithm algorithm, const PointList& controlPoints, float t);

}  // namespace lab
