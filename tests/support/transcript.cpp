/*
 * Start-up and shutdown text is spelt out here, while the listings come from running the curve
 * library under a capture of standard output. Each listing uses a fresh model, whose own start-up
 * lines are captured and dropped before the wanted print begins.
 */
#include "tests/support/transcript.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kPascalRows = 20;

// The rows of the binomial table, from the multiplicative formula rather than
// the program's own Pascal's rule.
std::string PascalRows() {
    std::string rows;
    for (int k = 0; k < kPascalRows; ++k) {
        long long entry = 1;
        for (int i = 0; i <= k; ++i) {
            rows += std::to_string(entry) + " ";
            // Multiplying before dividing keeps each division exact: row 4 goes 1, 1*4/1 = 4,
            // 4*3/2 = 6, 6*2/3 = 4, 4*1/4 = 1.
            entry = entry * (k - i) / (i + 1);
        }
        rows += "\n";
    }
    return rows;
}

std::unique_ptr<Math_Manager> QuietModel() {
    std::unique_ptr<Math_Manager> model;
    Printed([&] {
        model = std::make_unique<Math_Manager>();
        model->GeneratePascalsTriangle();
    });
    return model;
}

}  // namespace

std::string StartupOutput() {
    return "Setting Up Window...\n"
           "Showing Window...\n\n"
           "Math Manager Started...\n"
           "Math_Manager: Generating Pascal's Triangle with 20 rows...\n" +
           PascalRows() +
           "Display (7 choose 5): 21\n"
           "GE: Constructor called\n"
           "GE: Engine Intialized\n";
}

std::string ShutdownOutput() {
    return "GE: Deconstructor Called\n"
           "GE: Released\n";
}

std::string Printed(const std::function<void()>& body) {
    // Text still buffered from before would otherwise land in the capture. Captures cannot nest,
    // so body must not call Printed; the listings build their model first for that reason.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

std::string ControlPointListing(const PointList& points) {
    auto model = QuietModel();
    model->controlPoints = points;
    return Printed([&] { model->PrintControlPoints(); });
}

std::string DisplayPointListing(const PointList& points, CurveAlgorithm algorithm, int detail) {
    auto model = ReferenceModel(points, algorithm, detail);
    return Printed([&] { model->PrintDisplayPoints(); });
}

std::unique_ptr<Math_Manager> ReferenceModel(const PointList& points, CurveAlgorithm algorithm, int detail, float t) {
    auto model = QuietModel();
    model->controlPoints = points;
    model->showShells = true;
    model->t = t;
    model->Recompute(algorithm, detail);
    return model;
}
