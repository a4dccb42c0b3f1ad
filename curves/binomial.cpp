/*
 * Builds the binomial table row by row through recursion, each row summed from the one before, and
 * prints it. Row n holds the n + 1 coefficients for a curve of n + 1 points.
 */
#include <cstdio>

#include "curves/math_manager.h"

namespace {
constexpr std::int32_t kPascalRows = static_cast<std::int32_t>(kMaxCurvePoints);  // one row per curve size
}

void Math_Manager::GeneratePascalsTriangle() {
    std::printf("Math_Manager: Generating Pascal's Triangle with %d rows...\n", kPascalRows);
    pascalTriangle.clear();
    // Set before the recursion starts, because this count is what ends it.
    pascalRowCount = kPascalRows;
    const std::vector<std::int32_t> firstRow{1};
    pascalTriangle.push_back(firstRow);
    GeneratePascalRows(1, firstRow);
}

void Math_Manager::GeneratePascalRows(std::int32_t rowIndex, std::vector<std::int32_t> previousRow) {
    // Only equality stops the recursion, so rowIndex must not start above pascalRowCount.
    if (rowIndex == pascalRowCount) {
        return;
    }
    std::vector<std::int32_t> row{1};
    // Neighbours are summed between the outer ones: {1, 2, 1} gives 3 and 3, hence {1, 3, 3, 1}.
    for (std::size_t i = 0; i + 1 < previousRow.size(); ++i) {
        row.push_back(previousRow[i] + previousRow[i + 1]);
    }
    row.push_back(1);
    pascalTriangle.push_back(row);
    GeneratePascalRows(rowIndex + 1, row);
}

void Math_Manager::PrintPascalsTriangle() const {
    for (const std::vector<std::int32_t>& row : pascalTriangle) {
        for (const std::int32_t entry : row) {
            std::printf("%d ", static_cast<int>(entry));
        }
        std::printf("\n");
    }
}
