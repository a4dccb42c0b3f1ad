// A priori bounds on the rounding error of the program's curve evaluation:
// how far a point of ComputeNLI or ComputeBBForm can be from the true curve
// point at the same float parameter, from the arithmetic that curves/ does
// (float stores, double arithmetic, rounded where it rounds). The derivation
// is in docs/lab/bounds.md; the tests hold the measured error to it.
#pragma once

#include "curves/point.h"

namespace lab {

// Relative error of one rounding to float and to double (round to nearest),
// and what a pow call may be off by, relative: the C library's pow is not
// correctly rounded, and four double ulps is a generous allowance for it.
constexpr double kFloatRounding = 0x1p-24;
constexpr double kDoubleRounding = 0x1p-53;
constexpr double kPowError = 0x1p-50;

// The bound, in pixels, on the distance between the point `algorithm`
// computes at t and the true curve point as the reference gives it (the
// reference's own rounding to double included). NLI, BBForm and the lab's
// own compensated de Casteljau and Volk–Schumaker (lab_evaluators.h).
double EvalErrorBoundPx(CurveAlgorithm algorithm, const PointList& controlPoints, float t);

// A bound in pixels from bounds on each coordinate's error against the true
// point: the reference's own rounding added (as EvalErrorBoundPx adds it) and
// the measurement's roundings.
double WithReferenceRoundingPx(const PointList& controlPoints, double t, double errorX, double errorY);

// Σ|x(i)|·B(i,n)(t) and Σ|y(i)|·B(i,n)(t): each coordinate's scale, which
// its rounding error is proportional to (in double, a few roundings low at
// most; the bounds enlarge it).
struct CoordinateScale {
    double x;
    double y;
};
CoordinateScale MagnitudeScale(const PointList& controlPoints, double t);

// Each coordinate's condition number, Σ|x(i)|·B(i,n)(t) / |x(t)| and the
// same for y: where one coordinate cancels (a curve crossing an axis), its
// own is large though the point's may not be; infinite where it is 0.
CoordinateScale CoordinateConditionNumbers(const PointList& controlPoints, float t);

// Σ‖b(i)‖·B(i,n)(t) / ‖p(t)‖: how much larger than the point itself the sums
// are that the error scales with; infinite where p(t) is the origin.
double ConditionNumber(const PointList& controlPoints, float t);

}  // namespace lab
