// Midpoint subdivision's bound known before drawing: never below the
// certified Hausdorff distance of the polyline the program draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lab/input/presets.h"
#include "lab/measurement/certified_distance.h"
#include "lab/measurement/curve_model.h"
#include "lab/measurement/measure.h"
#include "lab/measurement/subdivision_bound.h"

namespace {

TEST(SubdivisionBound, TheConstantAndTheQuartering) {
    // ⌊n/2⌋⌈n/2⌉/(2n): a quadratic's middle control point is a quarter of
    // its second difference from the curve point at 1/2.
    EXPECT_EQ(lab::PolygonDistanceConstant(1), 0.0);
    EXPECT_EQ(lab::PolygonDistanceConstant(2), 0.25);
    EXPECT_EQ(lab::PolygonDistanceConstant(3), 1.0 / 3.0);
    EXPECT_EQ(lab::PolygonDistanceConstant(19), 90.0 / 38.0);
    const PointList arch{{0, 0}, {100, 200}, {200, 0}};
    EXPECT_EQ(lab::LargestSecondDifference(arch), 400.0);
    EXPECT_NEAR(lab::SubdivisionBoundPx(arch, 1), 100.0, 1e-9);
    // Detail 1 draws the polygon, detail L splits L times; the midpoints'
    // roundings add L·n·2^-24 of the largest coordinate, per coordinate.
    for (int detail = 2; detail <= 9; ++detail) {
        const double roundings = detail * 2 * 0x1p-24 * 200.0 * std::sqrt(2.0) * (1 + 1e-6);
        const double classical = 100.0 * std::ldexp(1.0, -2 * detail);
        EXPECT_GE(lab::SubdivisionBoundPx(arch, detail), classical) << detail;
        EXPECT_LE(lab::SubdivisionBoundPx(arch, detail), classical + roundings) << detail;
    }
}

TEST(SubdivisionBound, NeverBelowTheCertifiedDistance) {
    std::vector<std::pair<std::string, PointList>> polygons;
    for (const lab::Preset& preset : lab::Presets()) polygons.push_back({preset.name, lab::PresetPoints(preset.name, 1)});
    std::mt19937 random(39);
    for (std::size_t size : {3u, 5u, 8u, 13u, 20u}) {
        PointList points;
        for (std::size_t i = 0; i < size; ++i) {
            points.push_back({std::uniform_real_distribution<float>(0, 640)(random),
                              std::uniform_real_distribution<float>(0, 480)(random)});
        }
        polygons.push_back({"random " + std::to_string(size), points});
    }
    std::vector<double> ratios;
    for (const auto& [name, points] : polygons) {
        const lab::CertifiedDistance distance(points);
        const auto model = lab::QuietModel(points);
        for (int detail : {1, 2, 5, 8}) {
            model->Recompute(MidpointSubdivision, detail);
            const lab::DistanceEnclosure hausdorff = distance.Hausdorff(model->displayPoints);
            const double bound = lab::SubdivisionBoundPx(points, detail);
            // The enclosure never lies above the bound (its upper end may, by
            // its width, where the distance is 0: the collinear polygon).
            EXPECT_LE(hausdorff.lowPx, bound) << name << " detail " << detail;
            EXPECT_LE(hausdorff.highPx, bound + 2.0 * hausdorff.HalfWidthPx()) << name << " detail " << detail;
            if (hausdorff.lowPx > 1e-6) ratios.push_back(bound / hausdorff.MiddlePx());
        }
    }
    std::printf("subdivision bound / certified distance: median %.3g\n", lab::Median(ratios));
}

}  // namespace
