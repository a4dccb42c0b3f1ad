/*
 * Checks the table built by GeneratePascalsTriangle and the text that printing it gives, entry by
 * entry against a second formula, so that an error in the table's own rule cannot confirm itself.
 */
#include <cstdio>
#include <string>

#include "curve_test.h"

namespace {

// k choose i by the multiplicative formula, independent of Pascal's rule.
std::int32_t Choose(int k, int i) {
    long long value = 1;
    for (int j = 1; j <= i; ++j) {
        // Multiplying before dividing keeps every division exact, since each step leaves a whole
        // binomial coefficient. For k = 7, i = 5 the value runs 3, 6, 10, 15, 21.
        value = value * (k - i + j) / j;
    }
    return static_cast<std::int32_t>(value);
}

TEST(BinomialTableTest, TwentyRowsOfBinomialCoefficients) {
    Math_Manager manager;
    manager.GeneratePascalsTriangle();
    EXPECT_EQ(manager.pascalRowCount, 20);
    ASSERT_EQ(manager.pascalTriangle.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        const std::vector<std::int32_t>& row = manager.pascalTriangle[static_cast<std::size_t>(k)];
        ASSERT_EQ(row.size(), static_cast<std::size_t>(k + 1)) << "row " << k;
        for (int i = 0; i <= k; ++i) {
            EXPECT_EQ(row[static_cast<std::size_t>(i)], Choose(k, i)) << "row " << k << " entry " << i;
        }
    }
    // Literal numbers hold the table to values that do not depend on Choose; 92378, the middle
    // pair of row 19, is the largest entry.
    EXPECT_EQ(manager.pascalTriangle[7][5], 21);
    EXPECT_EQ(manager.pascalTriangle[19][9], 92378);
    EXPECT_EQ(manager.pascalTriangle[19][10], 92378);
}

TEST(BinomialTableTest, GeneratingTwiceKeepsTwentyRows) {
    Math_Manager manager;
    manager.GeneratePascalsTriangle();
    manager.GeneratePascalsTriangle();
    EXPECT_EQ(manager.pascalTriangle.size(), 20u);
}

TEST(BinomialTableTest, PrintsTheGeneratingLineThenOneLinePerRow) {
    // Capture has to begin before the manager exists, because its constructor prints the first
    // expected line.
    testing::internal::CaptureStdout();
    Math_Manager manager;
    manager.GeneratePascalsTriangle();
    manager.PrintPascalsTriangle();
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();

    std::string expected =
        "Math Manager Started...\n"
        "Math_Manager: Generating Pascal's Triangle with 20 rows...\n";
    for (int k = 0; k < 20; ++k) {
        for (int i = 0; i <= k; ++i) {
            // The space follows every number, the last one included, so each row ends in a space
            // before its newline.
            expected += std::to_string(Choose(k, i)) + " ";
        }
        expected += "\n";
    }
    EXPECT_EQ(output, expected);
    EXPECT_NE(output.find("\n1 7 21 35 35 21 7 1 \n"), std::string::npos);
}

}  // namespace
