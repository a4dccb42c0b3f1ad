// The Hausdorff distance's enclosure against an independent computation: the
// curve in long double, sampled densely, each side's best samples refined by
// golden-section search to the local extreme. What that finds is a distance
// the true one reaches (to long double's rounding), and it must lie in the
// enclosure; the enclosure must be as narrow as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lab/algorithm_names.h"
#include "lab/measurement/certified_distance.h"
#include "lab/measurement/curve_model.h"
#include "lab/input/presets.h"

namespace {

using Real = long double;

struct RealPoint {
    Real x;
    Real y;
};

RealPoint CurveAt(const PointList& control, Real t) {
    std::vector<RealPoint> work;
    for (const Point2& p : control) work.push_back({p.x, p.y});
    for (std::size_t size = work.size(); size > 1; --size) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            work[i] = {work[i].x * (1 - t) + work[i + 1].x * t, work[i].y * (1 - t) + work[i + 1].y * t};
        }
    }
    return work[0];
}

Real SegmentDistance(RealPoint p, RealPoint a, RealPoint b) {
    const Real dx = b.x - a.x, dy = b.y - a.y;
    const Real length2 = dx * dx + dy * dy;
    Real s = 0;
    if (length2 > 0) s = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, Real(0), Real(1));
    return std::hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy));
}

// The extreme of f on [low, high] near where the samples found it.
Real Golden(const std::function<Real(Real)>& f, Real low, Real high, bool largest, int steps) {
    const Real ratio = (std::sqrt(Real(5)) - 1) / 2;
    const auto better = [&](Real a, Real b) { return largest ? a > b : a < b; };
    Real c = high - ratio * (high - low), d = low + ratio * (high - low);
    Real fc = f(c), fd = f(d);
    for (int i = 0; i < steps; ++i) {
        if (better(fc, fd)) {
            high = d, d = c, fd = fc, c = high - ratio * (high - low), fc = f(c);
        } else {
            low = c, c = d, fc = fd, d = low + ratio * (high - low), fd = f(d);
        }
    }
    Real best = f(low);
    for (Real v : {f(high), fc, fd}) best = better(v, best) ? v : best;
    return best;
}

// The largest of f over [0, 1]: samples, then the brackets of the best few
// local maxima refined.
Real Largest(const std::function<Real(Real)>& f, int samples, std::size_t refined) {
    std::vector<Real> values;
    for (int k = 0; k <= samples; ++k) values.push_back(f(Real(k) / samples));
    std::vector<int> peaks;
    for (int k = 0; k <= samples; ++k) {
        const bool left = k == 0 || values[k] >= values[k - 1];
        const bool right = k == samples || values[k] >= values[k + 1];
        if (left && right) peaks.push_back(k);
    }
    std::sort(peaks.begin(), peaks.end(), [&](int a, int b) { return values[a] > values[b]; });
    Real best = values[peaks[0]];
    for (std::size_t i = 0; i < std::min(peaks.size(), refined); ++i) {
        const int k = peaks[i];
        best = std::max(best, Golden(f, Real(std::max(k - 1, 0)) / samples, Real(std::min(k + 1, samples)) / samples,
                                     true, 50));
    }
    return best;
}

class DenseDistance {
public:
    explicit DenseDistance(const PointList& control) : control_(control) {
        for (int k = 0; k <= kCurveSamples; ++k) samples_.push_back(CurveAt(control, Real(k) / kCurveSamples));
        for (int k = 0; k < kCurveSamples; ++k) {
            spacing_ = std::max(spacing_, std::hypot(samples_[k + 1].x - samples_[k].x, samples_[k + 1].y - samples_[k].y));
        }
    }

    Real FromCurve(Real t, const PointList& polyline) const {
        const RealPoint p = CurveAt(control_, t);
        Real best = INFINITY;
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
            best = std::min(best, SegmentDistance(p, {polyline[i].x, polyline[i].y}, {polyline[i + 1].x, polyline[i + 1].y}));
        }
        return best;
    }

    // The distance from a point to the curve: the brackets of the samples'
    // local minima that may hold the nearest point, refined.
    Real ToCurve(RealPoint p) const {
        std::vector<Real>& d = distances_;
        d.resize(samples_.size());
        Real least = INFINITY;
        for (std::size_t k = 0; k < samples_.size(); ++k) {
            d[k] = std::hypot(p.x - samples_[k].x, p.y - samples_[k].y);
            least = std::min(least, d[k]);
        }
        const auto distance = [&](Real t) {
            const RealPoint c = CurveAt(control_, t);
            return std::hypot(p.x - c.x, p.y - c.y);
        };
        Real best = least;
        for (int k = 0; k <= kCurveSamples; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            if (d[i] > least + 2 * spacing_ || (k > 0 && d[i - 1] < d[i]) || (k < kCurveSamples && d[i + 1] < d[i])) continue;
            best = std::min(best, Golden(distance, Real(std::max(k - 1, 0)) / kCurveSamples,
                                         Real(std::min(k + 1, kCurveSamples)) / kCurveSamples, false, 60));
        }
        return best;
    }

    // The polyline's side refined on the segments that the samples rank
    // farthest.
    Real Hausdorff(const PointList& polyline) const {
        Real best = Largest([&](Real t) { return FromCurve(t, polyline); }, 2048, 6);
        std::vector<std::pair<Real, std::size_t>> ranked;
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
            Real coarse = 0;
            for (int k = 0; k <= 4; ++k) coarse = std::max(coarse, NearestSample(Along(polyline, i, Real(k) / 4)));
            ranked.push_back({coarse, i});
        }
        // A sample's distance is at most the spacing above the curve's.
        std::sort(ranked.rbegin(), ranked.rend());
        for (std::size_t r = 0; r < std::min<std::size_t>(ranked.size(), 6) && ranked[r].first >= ranked[0].first - 2 * spacing_; ++r) {
            const std::size_t i = ranked[r].second;
            best = std::max(best, Largest([&](Real s) { return ToCurve(Along(polyline, i, s)); }, 8, 2));
        }
        return best;
    }

private:
    static RealPoint Along(const PointList& polyline, std::size_t i, Real s) {
        const RealPoint a{polyline[i].x, polyline[i].y}, b{polyline[i + 1].x, polyline[i + 1].y};
        return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
    }

    Real NearestSample(RealPoint p) const {
        Real best = INFINITY;
        for (const RealPoint& c : samples_) best = std::min(best, std::hypot(p.x - c.x, p.y - c.y));
        return best;
    }


    static constexpr int kCurveSamples = 2048;
    PointList control_;
    std::vector<RealPoint> samples_;
    Real spacing_ = 0;
    mutable std::vector<Real> distances_;
};

void ExpectEnclosed(const PointList& control, CurveAlgorithm algorithm, int detail, const std::string& name) {
    auto model = lab::QuietModel(control);
    model->Recompute(algorithm, detail);
    const PointList& polyline = model->displayPoints;
    const lab::DistanceEnclosure enclosure = lab::CertifiedDistance(control).Hausdorff(polyline);
    const double dense = static_cast<double>(DenseDistance(control).Hausdorff(polyline));
    const std::string what = name + " " + lab::AlgorithmName(algorithm) + " " + std::to_string(detail);
    // Long double's rounding, and the search's resolution of a distance of
    // zero (which it approaches linearly).
    const double rounding = 1e-12 * std::max(1.0, dense) + 1e-11;
    EXPECT_GE(dense, enclosure.lowPx - rounding) << what;
    EXPECT_LE(dense, enclosure.highPx + rounding) << what;
    EXPECT_LE(enclosure.HalfWidthPx(), std::max(lab::kRelativeAccuracy * enclosure.MiddlePx(), lab::kAbsoluteAccuracyPx))
        << what;
}

TEST(CertifiedDistance, PresetsWithinTheDenseComputation) {
    for (const char* preset : {"line", "fold", "cusp", "loop", "cluster", "spread", "coincident", "random"}) {
        for (CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
            for (int detail : {1, 4}) ExpectEnclosed(lab::PresetPoints(preset, 1), algorithm, detail, preset);
        }
    }
}

TEST(CertifiedDistance, RandomPolygonsWithinTheDenseComputation) {
    std::mt19937 random(37);
    std::uniform_real_distribution<float> coordinate(-50.0f, 700.0f);
    for (int polygon = 0; polygon < 8; ++polygon) {
        PointList control;
        const int count = 3 + polygon * 2;
        for (int i = 0; i < count; ++i) control.push_back({coordinate(random), coordinate(random)});
        for (CurveAlgorithm algorithm : {NLI, BBForm, MidpointSubdivision}) {
            ExpectEnclosed(control, algorithm, 2, "random " + std::to_string(polygon));
        }
    }
}

// A large quadratic drawn by NLI at detail 1: five points, segments of
// hundreds of pixels, whose far sides a sampling of the polyline misses.
TEST(CertifiedDistance, LongSegmentsOfAThreePointPolygon) {
    const PointList control{{0, 0}, {1500, 4000}, {3000, 200}};
    ExpectEnclosed(control, NLI, 1, "three points");
    ExpectEnclosed(control, BBForm, 1, "three points");
}

// Midpoint subdivision at detail 9 on the spread: 9,729 points within 0.0035
// pixels, whose chords' sagitta a sampled curve read as twice that. The
// value is that of an independent 2,048-bit computation.
TEST(CertifiedDistance, SpreadAtDetailNine) {
    const PointList control = lab::PresetPoints("spread", 1);
    auto model = lab::QuietModel(control);
    model->Recompute(MidpointSubdivision, 9);
    const lab::DistanceEnclosure enclosure = lab::CertifiedDistance(control).Hausdorff(model->displayPoints);
    EXPECT_NEAR(enclosure.MiddlePx(), 0.0034954, 1e-7);
    EXPECT_LE(enclosure.HalfWidthPx(), 1e-6 * enclosure.MiddlePx());
}

// Each segment's distance is the polyline's side for that segment alone: the
// largest of them is the polyline's side of the whole.
TEST(CertifiedDistance, SegmentDistancesTakeEachSegmentAlone) {
    const PointList parabola{{0, 0}, {100, 200}, {200, 0}};
    const std::vector<lab::DistanceEnclosure> segments =
        lab::CertifiedDistance(parabola).SegmentDistances({{0, 0}, {100, 300}, {200, 0}, {200, 0}});
    ASSERT_EQ(segments.size(), 3u);
    // The apex (100, 300) is 200 pixels above the curve's (100, 100).
    for (int k : {0, 1}) {
        EXPECT_LE(segments[k].lowPx, 200.0);
        EXPECT_GE(segments[k].highPx, 200.0);
    }
    EXPECT_EQ(segments[2].lowPx, 0.0);  // a point on the curve
    EXPECT_LE(segments[2].HalfWidthPx(), 1e-9);

    // A polyline of one point is that point's distance (and the curve's
    // farthest point's from it).
    const lab::DistanceEnclosure point = lab::CertifiedDistance(parabola).Hausdorff(PointList{{100, 100}});
    EXPECT_LE(point.lowPx, std::hypot(100.0, 100.0));
    EXPECT_GE(point.highPx, std::hypot(100.0, 100.0));
}

}  // namespace
