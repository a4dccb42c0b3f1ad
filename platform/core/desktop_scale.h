// The whole factor by which a desktop backend shows a window on a HiDPI
// screen, as Windows shows a program that declares no DPI awareness: the
// program keeps its client size and its pixel positions, the screen shows
// each of its pixels as scale x scale.
#pragma once

#include <optional>
#include <string>

namespace winlayer {

constexpr int kLargestDesktopScale = 4;

// Where the factor may come from, first to last; nullopt where a source is
// not set. An empty value counts as not set.
struct DesktopScaleSources {
    std::optional<std::string> ondrelScale;  // ONDREL_SCALE
    std::optional<std::string> gdkScale;     // GDK_SCALE, as GTK programs read it
    std::optional<std::string> xftDpi;       // the X resource Xft.dpi
};

struct DesktopScale {
    int scale = 1;
    // One line for the standard error when ONDREL_SCALE was set but refused;
    // empty otherwise.
    std::string warning;
};

// ONDREL_SCALE if it is 1, 2, 3 or 4; else GDK_SCALE if it is one of them;
// else Xft.dpi (a positive number of dots per inch) divided by 96, rounded
// down, at least 1 and at most 4; else 1. A value that is not of its form
// (text, a fraction, 0, a negative or larger scale) is passed over and the
// next source decides.
DesktopScale ChooseDesktopScale(const DesktopScaleSources& sources);

// The environment's two variables; the resource is the backend's to read.
DesktopScaleSources DesktopScaleFromEnvironment();

}  // namespace winlayer
