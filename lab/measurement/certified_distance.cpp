#include "lab/measurement/certified_distance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <stdexcept>
#include <utility>

#include "lab/measurement/portable_math.h"

namespace lab {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kUnitRoundoff = 0x1p-53;
// Pieces of the curve and of a segment are halved at most this often: a
// piece of 2^-60 of the parameter is far below what double can tell apart.
constexpr int kMaxDepth = 60;

struct Vec {
    double x;
    double y;
};

double Length(Vec a, Vec b) { return Hypot(b.x - a.x, b.y - a.y); }

double SegmentDistance(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double s = 0.0;
    if (length2 > 0.0) s = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return Hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy));
}

Vec Along(Vec a, Vec b, double s) { return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}; }

// The largest of the magnitudes the double arithmetic meets.
double LargestMagnitude(const std::vector<Vec>& points) {
    double radius = 0.0;
    for (const Vec& p : points) radius = std::max({radius, std::fabs(p.x), std::fabs(p.y)});
    return radius;
}

}  // namespace

// The curve's pieces, split lazily: node 0 is the whole curve, and each
// node's children are its halves in the parameter. Coordinates are taken
// relative to a centre (a float, so that the control points' differences
// from it round at most once), which keeps the roundings proportional to the
// curve's extent rather than to its distance from the origin.
class CurveTree {
public:
    explicit CurveTree(const PointList& controlPoints) : degree_(controlPoints.size() - 1) {
        if (controlPoints.empty()) throw std::invalid_argument("a curve needs control points");
        double lowX = kInfinity, highX = -kInfinity, lowY = kInfinity, highY = -kInfinity;
        for (const Point2& p : controlPoints) {
            lowX = std::min(lowX, static_cast<double>(p.x));
            highX = std::max(highX, static_cast<double>(p.x));
            lowY = std::min(lowY, static_cast<double>(p.y));
            highY = std::max(highY, static_cast<double>(p.y));
        }
        centre_ = {static_cast<float>(lowX + (highX - lowX) / 2.0), static_cast<float>(lowY + (highY - lowY) / 2.0)};
        std::vector<Vec> control;
        for (const Point2& p : controlPoints) control.push_back(Local({p.x, p.y}));
        radius_ = LargestMagnitude(control);
        AddNode(0, control);
    }

    Vec Local(ExactPoint p) const {
        return {p.x - static_cast<double>(centre_.x), p.y - static_cast<double>(centre_.y)};
    }

    Vec Start(int node) const { return control_[nodes_[Index(node)].first]; }
    Vec End(int node) const { return control_[nodes_[Index(node)].first + degree_]; }
    double ChordError(int node) const { return nodes_[Index(node)].chordError; }
    double ChordDistance(int node, Vec p) const { return SegmentDistance(p, Start(node), End(node)); }
    int Depth(int node) const { return nodes_[Index(node)].depth; }
    std::size_t Degree() const { return degree_; }
    double Radius() const { return radius_; }

    // The first or second half of a node; -1 past the depth limit.
    int Child(int node, int which) {
        if (nodes_[Index(node)].children[0] < 0) {
            if (nodes_[Index(node)].depth >= kMaxDepth) return -1;
            Split(node);
        }
        return nodes_[Index(node)].children[which];
    }

private:
    struct Node {
        std::size_t first;
        int depth;
        double chordError;
        int children[2];
    };

    static std::size_t Index(int node) { return static_cast<std::size_t>(node); }

    int AddNode(int depth, const std::vector<Vec>& control) {
        const Vec start = control.front();
        const Vec end = control.back();
        double chordError = 0.0;
        for (const Vec& q : control) chordError = std::max(chordError, SegmentDistance(q, start, end));
        nodes_.push_back({control_.size(), depth, chordError, {-1, -1}});
        control_.insert(control_.end(), control.begin(), control.end());
        return static_cast<int>(nodes_.size() - 1);
    }

    // De Casteljau at 1/2: each level averages neighbours, and the triangle's
    // sides are the halves' control points.
    void Split(int node) {
        const std::size_t first = nodes_[Index(node)].first;
        std::vector<Vec> work(control_.begin() + static_cast<std::ptrdiff_t>(first),
                              control_.begin() + static_cast<std::ptrdiff_t>(first + degree_ + 1));
        std::vector<Vec> left(degree_ + 1), right(degree_ + 1);
        left[0] = work[0];
        right[degree_] = work[degree_];
        for (std::size_t level = 1; level <= degree_; ++level) {
            for (std::size_t i = 0; i + level <= degree_; ++i) {
                work[i] = {(work[i].x + work[i + 1].x) * 0.5, (work[i].y + work[i + 1].y) * 0.5};
            }
            left[level] = work[0];
            right[degree_ - level] = work[degree_ - level];
        }
        const int depth = nodes_[Index(node)].depth + 1;
        const int first_child = AddNode(depth, left);
        const int second_child = AddNode(depth, right);
        nodes_[Index(node)].children[0] = first_child;
        nodes_[Index(node)].children[1] = second_child;
    }

    std::size_t degree_;
    Point2 centre_{};
    double radius_ = 0.0;
    std::vector<Node> nodes_;
    std::vector<Vec> control_;
};

namespace {

// The distance from a point to the curve, enclosed, with the piece whose
// chord gives the upper end.
struct CurveNear {
    double lower;
    double upper;
    int node;
    double slack;
    int deepest;
};

// Best first by the pieces' lower bounds (distance to the chord less the
// chord error), until the least of them is within `slack` of the best upper
// bound (distance to a chord plus its error). The piece `hint` (a neighbour's
// nearest) gives a first upper bound, so that far pieces are left early.
CurveNear NearestOnCurve(CurveTree& tree, Vec p, double slack, int hint = 0) {
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> frontier;
    CurveNear near{0.0, kInfinity, 0, slack, 0};
    // Pieces not searched: those that could not be split, and those already
    // within the slack of the best upper bound when met.
    double unsplit = kInfinity;
    auto consider = [&](int node) {
        const double d = tree.ChordDistance(node, p);
        const double e = tree.ChordError(node);
        if (d + e < near.upper) {
            near.upper = d + e;
            near.node = node;
        }
        near.deepest = std::max(near.deepest, tree.Depth(node));
        const double lower = std::max(0.0, d - e);
        if (lower >= near.upper - slack) {
            unsplit = std::min(unsplit, lower);
        } else {
            frontier.push({lower, node});
        }
    };
    if (hint != 0) {
        const double d = tree.ChordDistance(hint, p);
        near = {0.0, d + tree.ChordError(hint), hint, slack, tree.Depth(hint)};
    }
    consider(0);
    for (;;) {
        if (frontier.empty()) {
            near.lower = std::min(unsplit, near.upper);
            return near;
        }
        const auto [lower, node] = frontier.top();
        if (lower >= near.upper - slack) {
            near.lower = std::min(lower, unsplit);
            return near;
        }
        frontier.pop();
        const int first = tree.Child(node, 0);
        if (first < 0) {
            unsplit = std::min(unsplit, lower);
            continue;
        }
        consider(first);
        consider(tree.Child(node, 1));
    }
}

// The polyline's segments in a grid of buckets, for the distance from a
// point to the nearest one.
class PolylineIndex {
public:
    PolylineIndex(const std::vector<Vec>& points, Vec low, Vec high) : points_(points), low_(low) {
        const std::size_t segments = SegmentCount();
        cells_ = static_cast<int>(std::clamp(std::ceil(std::sqrt(static_cast<double>(segments))), 1.0, 256.0));
        cellSize_ = {std::max((high.x - low.x) / cells_, 1e-300), std::max((high.y - low.y) / cells_, 1e-300)};
        buckets_.resize(static_cast<std::size_t>(cells_) * static_cast<std::size_t>(cells_));
        for (std::size_t k = 0; k < segments; ++k) {
            const Vec a = SegmentStart(k);
            const Vec b = SegmentEnd(k);
            const int x0 = Column(std::min(a.x, b.x)), x1 = Column(std::max(a.x, b.x));
            const int y0 = Row(std::min(a.y, b.y)), y1 = Row(std::max(a.y, b.y));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) Bucket(x, y).push_back(k);
            }
        }
    }

    std::size_t SegmentCount() const { return points_.size() > 1 ? points_.size() - 1 : 1; }
    Vec SegmentStart(std::size_t k) const { return points_[k]; }
    Vec SegmentEnd(std::size_t k) const { return points_[std::min(k + 1, points_.size() - 1)]; }
    double DistanceTo(std::size_t k, Vec p) const { return SegmentDistance(p, SegmentStart(k), SegmentEnd(k)); }

    struct Nearest {
        double distance;
        std::size_t segment;
    };

    // Rings of buckets around the point's, until nothing beyond them can be
    // nearer than what was found.
    Nearest Near(Vec p) const {
        Nearest best{kInfinity, 0};
        const int cx = Column(p.x), cy = Row(p.y);
        for (int ring = 0;; ++ring) {
            const int x0 = cx - ring, x1 = cx + ring, y0 = cy - ring, y1 = cy + ring;
            for (int y = std::max(y0, 0); y <= std::min(y1, cells_ - 1); ++y) {
                for (int x = std::max(x0, 0); x <= std::min(x1, cells_ - 1); ++x) {
                    if (y != y0 && y != y1 && x != x0 && x != x1) continue;
                    for (std::size_t k : Bucket(x, y)) {
                        const double d = DistanceTo(k, p);
                        if (d < best.distance) best = {d, k};
                    }
                }
            }
            double beyond = kInfinity;
            if (x0 > 0) beyond = std::min(beyond, std::max(0.0, p.x - (low_.x + x0 * cellSize_.x)));
            if (x1 < cells_ - 1) beyond = std::min(beyond, std::max(0.0, low_.x + (x1 + 1) * cellSize_.x - p.x));
            if (y0 > 0) beyond = std::min(beyond, std::max(0.0, p.y - (low_.y + y0 * cellSize_.y)));
            if (y1 < cells_ - 1) beyond = std::min(beyond, std::max(0.0, low_.y + (y1 + 1) * cellSize_.y - p.y));
            if (best.distance <= beyond || beyond == kInfinity) return best;
        }
    }

private:
    int Column(double x) const {
        return static_cast<int>(std::clamp(std::floor((x - low_.x) / cellSize_.x), 0.0, double(cells_ - 1)));
    }
    int Row(double y) const {
        return static_cast<int>(std::clamp(std::floor((y - low_.y) / cellSize_.y), 0.0, double(cells_ - 1)));
    }
    std::vector<std::size_t>& Bucket(int x, int y) {
        return buckets_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells_) + static_cast<std::size_t>(x)];
    }
    const std::vector<std::size_t>& Bucket(int x, int y) const {
        return buckets_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells_) + static_cast<std::size_t>(x)];
    }

    const std::vector<Vec>& points_;
    Vec low_;
    Vec cellSize_{};
    int cells_ = 1;
    std::vector<std::vector<std::size_t>> buckets_;
};

double Goal(double distance) { return std::max(kRelativeAccuracy * distance, kAbsoluteAccuracyPx); }

// Branch and bound on the largest distance: cells of the curve (how far its
// points are from the polyline) and cells of the polyline's segments (how
// far their points are from the curve), the cell with the highest upper
// bound refined first, until the enclosure [best lower bound, highest upper
// bound], widened by the roundings, is as narrow as asked.
class LargestDistance {
public:
    LargestDistance(CurveTree& tree, const std::vector<ExactPoint>& polyline) : tree_(tree) {
        if (polyline.empty()) throw std::invalid_argument("a distance needs a polyline of at least one point");
        for (const ExactPoint& p : polyline) points_.push_back(tree.Local(p));
        Vec low{kInfinity, kInfinity}, high{-kInfinity, -kInfinity};
        auto extend = [&](Vec p) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        };
        for (const Vec& p : points_) extend(p);
        const double curveRadius = tree.Radius();
        extend({-curveRadius, -curveRadius});
        extend({curveRadius, curveRadius});
        radius_ = std::max(curveRadius, LargestMagnitude(points_));
        index_ = std::make_unique<PolylineIndex>(points_, low, high);
    }

    // The curve's side: how far the curve strays from the polyline.
    void AddCurve() {
        const Vec start = tree_.Start(0);
        const Vec end = tree_.End(0);
        AddCurveCell(0, Near(start), Near(end));
    }

    // Segment k's side: how far its points stray from the curve.
    void AddSegment(std::size_t k) {
        const Vec a = index_->SegmentStart(k);
        const Vec b = index_->SegmentEnd(k);
        AddSegmentCell({k, 0.0, 1.0, a, b, NearestOnCurve(tree_, a, kInfinity), NearestOnCurve(tree_, b, kInfinity), 0});
    }

    DistanceEnclosure Run() {
        for (;;) {
            const double top = queue_.empty() ? lower_ : std::max(lower_, queue_.top().first);
            const double allowance = Allowance();
            const DistanceEnclosure enclosure{std::max(0.0, lower_ - allowance), std::max(top, unresolved_) + allowance};
            // Refining further cannot narrow what the roundings leave open.
            const bool roundingBound = top - lower_ <= allowance;
            if (queue_.empty() || enclosure.HalfWidthPx() <= Goal(enclosure.MiddlePx()) || roundingBound ||
                unresolved_ >= top) {
                return enclosure;
            }
            const auto [upper, cell] = queue_.top();
            queue_.pop();
            if (upper <= lower_) continue;
            if (cell >= 0) {
                RefineCurve(curveCells_[static_cast<std::size_t>(cell)]);
            } else {
                RefineSegment(segmentCells_[static_cast<std::size_t>(-cell - 1)], upper);
            }
        }
    }

private:
    struct CurveCell {
        int node;
        PolylineIndex::Nearest start;
        PolylineIndex::Nearest end;
    };
    struct SegmentCell {
        std::size_t segment;
        double s0;
        double s1;
        Vec a;
        Vec b;
        CurveNear nearA;
        CurveNear nearB;
        int depth;
    };

    PolylineIndex::Nearest Near(Vec p) {
        const PolylineIndex::Nearest near = index_->Near(p);
        lower_ = std::max(lower_, near.distance);
        return near;
    }

    // Every point of the piece is within its chord error of its chord, and
    // the distance to one segment is largest at an end of the chord.
    double CurveUpper(const CurveCell& cell) const {
        const Vec start = tree_.Start(cell.node);
        const Vec end = tree_.End(cell.node);
        const double bySegment = std::min(std::max(cell.start.distance, index_->DistanceTo(cell.start.segment, end)),
                                          std::max(index_->DistanceTo(cell.end.segment, start), cell.end.distance));
        return bySegment + tree_.ChordError(cell.node);
    }

    // Every point of a chord is within its error of the curve, and the
    // distance to a chord is largest at an end of the sub-segment; or the
    // distance to the curve, which changes by at most the distance moved.
    double SegmentUpper(const SegmentCell& cell) const {
        double upper = (cell.nearA.upper + cell.nearB.upper + Length(cell.a, cell.b)) / 2.0;
        for (int node : {cell.nearA.node, cell.nearB.node}) {
            upper = std::min(upper, std::max(tree_.ChordDistance(node, cell.a), tree_.ChordDistance(node, cell.b)) +
                                        tree_.ChordError(node));
        }
        return upper;
    }

    void AddCurveCell(int node, PolylineIndex::Nearest start, PolylineIndex::Nearest end) {
        curveCells_.push_back({node, start, end});
        deepest_ = std::max(deepest_, tree_.Depth(node));
        Push(CurveUpper(curveCells_.back()), static_cast<int>(curveCells_.size() - 1));
    }

    void AddSegmentCell(const SegmentCell& cell) {
        lower_ = std::max({lower_, cell.nearA.lower, cell.nearB.lower});
        deepest_ = std::max({deepest_, cell.nearA.deepest, cell.nearB.deepest});
        segmentCells_.push_back(cell);
        Push(SegmentUpper(cell), -static_cast<int>(segmentCells_.size()));
    }

    void Push(double upper, int cell) {
        if (upper > lower_) queue_.push({upper, cell});
    }

    void RefineCurve(CurveCell cell) {
        const int first = tree_.Child(cell.node, 0);
        if (first < 0) {
            unresolved_ = std::max(unresolved_, CurveUpper(cell));
            return;
        }
        const int second = tree_.Child(cell.node, 1);
        const PolylineIndex::Nearest middle = Near(tree_.End(first));
        AddCurveCell(first, cell.start, middle);
        AddCurveCell(second, middle, cell.end);
    }

    // The ends' distances to the curve are made finer while they are coarse
    // beside the gap; then the cell is halved.
    void RefineSegment(SegmentCell cell, double upper) {
        const double slack = std::max((upper - lower_) / 8.0, Goal(lower_) / 4.0);
        if (cell.nearA.slack > slack || cell.nearB.slack > slack) {
            if (cell.nearA.slack > slack) cell.nearA = NearestOnCurve(tree_, cell.a, slack, cell.nearA.node);
            if (cell.nearB.slack > slack) cell.nearB = NearestOnCurve(tree_, cell.b, slack, cell.nearB.node);
            AddSegmentCell(cell);
            return;
        }
        if (cell.depth >= kMaxDepth || Length(cell.a, cell.b) == 0.0) {
            unresolved_ = std::max(unresolved_, SegmentUpper(cell));
            return;
        }
        const double s = cell.s0 + (cell.s1 - cell.s0) / 2.0;
        const Vec middle = Along(index_->SegmentStart(cell.segment), index_->SegmentEnd(cell.segment), s);
        const CurveNear nearMiddle = NearestOnCurve(tree_, middle, slack, cell.nearA.node);
        AddSegmentCell({cell.segment, cell.s0, s, cell.a, middle, cell.nearA, nearMiddle, cell.depth + 1});
        AddSegmentCell({cell.segment, s, cell.s1, middle, cell.b, nearMiddle, cell.nearB, cell.depth + 1});
    }

    // The curve's pieces carry the roundings of their splits (each level of
    // de Casteljau's triangle one average, at most one unit roundoff of the
    // radius), the differences from the centre one each, the points along a
    // segment and each distance a few.
    double Allowance() const {
        const double levels = static_cast<double>(deepest_ + 4) * static_cast<double>(tree_.Degree() + 1);
        return 8.0 * kUnitRoundoff * levels * radius_;
    }

    CurveTree& tree_;
    std::vector<Vec> points_;
    double radius_ = 0.0;
    std::unique_ptr<PolylineIndex> index_;
    std::vector<CurveCell> curveCells_;
    std::vector<SegmentCell> segmentCells_;
    std::priority_queue<std::pair<double, int>> queue_;
    double lower_ = 0.0;
    double unresolved_ = 0.0;
    // The deepest piece of the curve this computation met: its roundings
    // (and so the result) do not depend on what earlier ones split.
    int deepest_ = 0;
};

}  // namespace

CertifiedDistance::CertifiedDistance(const PointList& controlPoints)
    : tree_(std::make_unique<CurveTree>(controlPoints)) {}

CertifiedDistance::~CertifiedDistance() = default;

namespace {

std::vector<ExactPoint> Exact(const PointList& points) {
    std::vector<ExactPoint> exact;
    for (const Point2& p : points) exact.push_back({p.x, p.y});
    return exact;
}

}  // namespace

DistanceEnclosure CertifiedDistance::Hausdorff(const PointList& polyline) const { return Hausdorff(Exact(polyline)); }

DistanceEnclosure CertifiedDistance::Hausdorff(const std::vector<ExactPoint>& polyline) const {
    LargestDistance largest(*tree_, polyline);
    largest.AddCurve();
    const std::size_t segments = polyline.size() > 1 ? polyline.size() - 1 : 1;
    for (std::size_t k = 0; k < segments; ++k) largest.AddSegment(k);
    return largest.Run();
}

std::vector<DistanceEnclosure> CertifiedDistance::SegmentDistances(const PointList& polyline) const {
    std::vector<DistanceEnclosure> distances;
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
        LargestDistance largest(*tree_, Exact({polyline[k], polyline[k + 1]}));
        largest.AddSegment(0);
        distances.push_back(largest.Run());
    }
    return distances;
}

}  // namespace lab
