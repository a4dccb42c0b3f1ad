/*
 * Writes a scene to a stream as one SVG document, front to back with nothing buffered. WriteSvg
 * decides which groups appear and in what order, and since SVG paints later elements over earlier
 * ones, that order is also the stacking. Shells, control polygon and curves all go through
 * Polyline, which formats numbers with Coordinate and colours with SvgColour.
 */
#include "lab/svg_render.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "lab/algorithm_names.h"
#include "window/window_geometry.h"

namespace lab {
namespace {

constexpr int kWidth = kClientAreaSize.width;
constexpr int kHeight = kClientAreaSize.height;

// Nine significant digits are enough to read back the same float. The longest result, such as
// -1.23456789e-38, fits the buffer easily.
std::string Coordinate(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

void Polyline(std::ostream& out, const PointList& points, const Colour& colour) {
    out << "    <polyline fill=\"none\" stroke=\"" << SvgColour(colour) << "\" stroke-width=\"1\" points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        out << (i ? " " : "") << Coordinate(points[i].x) << "," << Coordinate(points[i].y);
    }
    out << "\"/>\n";
}

}  // namespace

std::string SvgColour(const Colour& colour) {
    // lround takes halves away from zero, so 0.5 gives 127.5 and then 128, where a plain cast
    // would give 127.
    const auto channel = [](float c) { return std::to_string(static_cast<int>(std::lround(c * 255.0f))); };
    return "rgb(" + channel(colour.r) + "," + channel(colour.g) + "," + channel(colour.b) + ")";
}

void WriteSvg(std::ostream& out, const Scene& scene) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << kWidth << " " << kHeight << "\">\n"
        << "  <rect id=\"background\" x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" fill=\"rgb(0,0,0)\"/>\n";
    // A single point makes no line, so shells and polygon wait for the second one; the markers
    // below are drawn from the first.
    const bool polygon = scene.controlPoints.size() >= 2;
    if (polygon && !scene.shells.empty()) {
        out << "  <g id=\"shells\">\n";
        for (const PointList& shell : scene.shells) Polyline(out, shell, kShellColour);
        out << "  </g>\n";
    }
    if (polygon) {
        out << "  <g id=\"control-polygon\">\n";
        Polyline(out, scene.controlPoints, kControlPolygonColour);
        out << "  </g>\n";
    }
    for (const SceneCurve& curve : scene.curves) {
        out << "  <g id=\"curve-" << AlgorithmName(curve.algorithm) << "\">\n";
        Polyline(out, curve.points, curve.colour);
        out << "  </g>\n";
    }
    out << "  <g id=\"markers\" fill=\"none\" stroke=\"" << SvgColour(kMarkerColour) << "\" stroke-width=\"1\">\n";
    for (const Point2& p : scene.controlPoints) {
        // A rect is placed by its top left corner, so half a side is subtracted to centre the
        // marker on its point.
        out << "    <rect x=\"" << Coordinate(p.x - static_cast<float>(kMarkerHalfSide)) << "\" y=\""
            << Coordinate(p.y - static_cast<float>(kMarkerHalfSide)) << "\" width=\"" << 2 * kMarkerHalfSide
            << "\" height=\"" << 2 * kMarkerHalfSide << "\"/>\n";
    }
    out << "  </g>\n";
    if (scene.legend) {
        out << "  <g id=\"legend\" font-family=\"sans-serif\" font-size=\"13\">\n";
        // The text's baseline; the sample line sits 4 higher, level with the letters. The first
        // row has text at 22 and line at 18, the second 40 and 36.
        int y = 22;
        for (const SceneCurve& curve : scene.curves) {
            out << "    <line x1=\"12\" y1=\"" << y - 4 << "\" x2=\"36\" y2=\"" << y - 4 << "\" stroke=\""
                << SvgColour(curve.colour) << "\" stroke-width=\"2\"/>\n"
                << "    <text x=\"44\" y=\"" << y << "\" fill=\"rgb(230,230,230)\">" << AlgorithmTitle(curve.algorithm)
                << "</text>\n";
            y += 18;
        }
        out << "  </g>\n";
    }
    out << "</svg>\n";
}

}  // namespace lab
