/*
 * Runs a table of inputs through ChooseDesktopScale, which picks one whole-number scale from three
 * optional strings: ONDREL_SCALE, then GDK_SCALE, then Xft.dpi. A value that cannot be used leaves
 * the choice to the next source, and the scale is 1 when no source is left.
 */
#include "core/desktop_scale.h"

#include <gtest/gtest.h>

namespace {

using winlayer::ChooseDesktopScale;
using winlayer::DesktopScaleSources;

struct ScaleCase {
    const char* what;
    DesktopScaleSources sources;
    int scale;
    // True in the rows where ONDREL_SCALE is set but refused; a bad GDK_SCALE or Xft.dpi is passed
    // over without a warning.
    bool warned;
};

const std::optional<std::string> kUnset;

// Xft.dpi counts in steps of 96, rounded down and held between 1 and 4: 191.9 / 96 is 1.99 and
// gives 1, 1000 / 96 is 10.4 and gives 4. GDK_SCALE is not held to that range: 8 is dropped and
// gives 1, not 4.
const ScaleCase kCases[] = {
    {"nothing set", {kUnset, kUnset, kUnset}, 1, false},
    {"ONDREL_SCALE first", {"3", "2", "192"}, 3, false},
    {"ONDREL_SCALE 1 overrides the others", {"1", "2", "384"}, 1, false},
    {"ONDREL_SCALE 4", {"4", kUnset, kUnset}, 4, false},
    {"ONDREL_SCALE empty counts as unset", {"", "2", kUnset}, 2, false},
    {"ONDREL_SCALE 0 refused, GDK_SCALE decides", {"0", "2", kUnset}, 2, true},
    {"ONDREL_SCALE 5 refused, Xft.dpi decides", {"5", kUnset, "192"}, 2, true},
    {"ONDREL_SCALE fraction refused", {"1.5", kUnset, kUnset}, 1, true},
    {"ONDREL_SCALE with a space refused", {" 2", kUnset, kUnset}, 1, true},
    {"ONDREL_SCALE negative refused", {"-2", kUnset, kUnset}, 1, true},
    {"ONDREL_SCALE text refused", {"two", kUnset, "288"}, 3, true},
    {"GDK_SCALE before Xft.dpi", {kUnset, "3", "96"}, 3, false},
    {"GDK_SCALE 0 passed over", {kUnset, "0", "192"}, 2, false},
    {"GDK_SCALE too large passed over", {kUnset, "8", kUnset}, 1, false},
    {"Xft.dpi 96", {kUnset, kUnset, "96"}, 1, false},
    {"Xft.dpi 144 rounds down", {kUnset, kUnset, "144"}, 1, false},
    {"Xft.dpi 191.9 rounds down", {kUnset, kUnset, "191.9"}, 1, false},
    {"Xft.dpi 192", {kUnset, kUnset, "192"}, 2, false},
    {"Xft.dpi 192.0", {kUnset, kUnset, "192.0"}, 2, false},
    {"Xft.dpi 288", {kUnset, kUnset, "288"}, 3, false},
    {"Xft.dpi 72 is at least 1", {kUnset, kUnset, "72"}, 1, false},
    {"Xft.dpi 1000 is at most 4", {kUnset, kUnset, "1000"}, 4, false},
    {"Xft.dpi 0 passed over", {kUnset, kUnset, "0"}, 1, false},
    {"Xft.dpi text passed over", {kUnset, kUnset, "high"}, 1, false},
    {"Xft.dpi two points passed over", {kUnset, kUnset, "1.9.2"}, 1, false},
    {"Xft.dpi lone point passed over", {kUnset, kUnset, "."}, 1, false},
};

TEST(DesktopScale, EachSourceInTurnAndRefusedValuesPassedOver) {
    for (const ScaleCase& c : kCases) {
        const winlayer::DesktopScale chosen = ChooseDesktopScale(c.sources);
        EXPECT_EQ(chosen.scale, c.scale) << c.what;
        // Holds the warning to being present or absent, not to its wording.
        EXPECT_EQ(!chosen.warning.empty(), c.warned) << c.what;
    }
}

}  // namespace
