// Checks of option values: the whole value must be what is asked for, and a
// refusal says what was expected ("--detail: expected a level 1 to 9, ...").
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>


namespace lab {

// Timed runs of each recompute in compare and sweep.
constexpr int kDefaultRuns = 15;

// A whole number from `low` to `high`, written in decimal digits.
CLI::Validator WholeNumber(long long low, long long high);

// A finite number from `low` to `high`.
CLI::Validator NumberWithin(double low, double high);

CLI::Validator OneOf(const std::vector<std::string>& names);

// "9", "1-9" or "2,5,7-9": the levels in the order given. Throws
// CLI::ValidationError naming --detail.
std::vector<int> ParseDetails(const std::string& text);

// "0,0.5,1e-3": curve parameters 0 to 1, each rounded to a float, in the
// order given. Throws CLI::ValidationError naming --t.
std::vector<float> ParseParameters(const std::string& text);

}  // namespace lab
