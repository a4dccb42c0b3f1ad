/*
 * Writes scenes as SVG text, side by side when there are several. WriteSvgPanels opens the canvas
 * and calls WriteLayers for each panel, which writes the background, the layers in the order of
 * kSceneLayers, and then the legend and title. SVG paints later elements over earlier ones, so the
 * order of writing is the order of drawing. The prefix passed down through the writers keeps the
 * ids of different panels apart.
 */
#include "lab/drawing/svg_render.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "lab/algorithm_names.h"
#include "lab/number_text.h"
#include "render/scene.h"

namespace lab {
namespace {

constexpr int kWidth = kClientAreaSize.width;
constexpr int kHeight = kClientAreaSize.height;

std::string Coordinate(float value) {
    char text[32];
    // Nine significant digits are enough to read back exactly the same float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

void Polyline(std::ostream& out, const PointList& points, const Colour& colour, int width = 1,
              std::optional<double> distancePx = std::nullopt) {
    // Without fill="none" SVG would fill the area the line encloses, in black by default.
    out << "    <polyline fill=\"none\" stroke=\"" << SvgColour(colour) << "\" stroke-width=\"" << width
        << "\" stroke-linejoin=\"round\" ";
    if (distancePx) out << "data-distance-px=\"" << ShortestNumber(*distancePx) << "\" ";
    out << "points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        out << (i ? " " : "") << Coordinate(points[i].x) << "," << Coordinate(points[i].y);
    }
    out << "\"/>\n";
}

void WriteShells(std::ostream& out, const Scene& scene, const std::string& prefix) {
    // A scene without shells gets no group at all, not an empty one.
    if (scene.shells.empty()) return;
    out << "  <g id=\"" << prefix << "shells\">\n";
    for (const PointList& shell : scene.shells) Polyline(out, shell, kShellColour);
    out << "  </g>\n";
}

// The group a curve is drawn in: its algorithm's, or its own layer's.
std::string GroupName(const SceneCurve& curve) {
    return curve.layer != nullptr ? std::string(curve.layer) : std::string("curve-") + AlgorithmName(curve.algorithm);
}

// An error map's segments of one curve share its group (a chart's marks of
// one algorithm theirs).
void WriteCurves(std::ostream& out, const Scene& scene, const std::string& prefix) {
    for (std::size_t i = 0; i < scene.curves.size(); ++i) {
        const SceneCurve& curve = scene.curves[i];
        // A group opens when the name differs from the previous curve's and closes when it differs
        // from the next one's. Names a, a, b give one group of two lines and one of a single line.
        // Curves of one group must therefore be neighbours in the scene; apart, they would write
        // the same id twice.
        if (i == 0 || GroupName(scene.curves[i - 1]) != GroupName(curve)) {
            out << "  <g id=\"" << prefix << GroupName(curve) << "\">\n";
        }
        Polyline(out, curve.points, curve.colour, curve.width, curve.distancePx);
        if (i + 1 == scene.curves.size() || GroupName(scene.curves[i + 1]) != GroupName(curve)) out << "  </g>\n";
    }
}

void WriteMarkers(std::ostream& out, const Scene& scene, const std::string& prefix) {
    out << "  <g id=\"" << prefix << "markers\" fill=\"none\" stroke=\"" << SvgColour(kMarkerColour)
        << "\" stroke-width=\"1\">\n";
    for (const Point2& p : scene.controlPoints) {
        // The rectangle is placed by its top-left corner, so half a side is subtracted to centre
        // the marker on its point.
        out << "    <rect x=\"" << Coordinate(p.x - static_cast<float>(kMarkerHalfSide)) << "\" y=\""
            << Coordinate(p.y - static_cast<float>(kMarkerHalfSide)) << "\" width=\"" << 2 * kMarkerHalfSide
            << "\" height=\"" << 2 * kMarkerHalfSide << "\"/>\n";
    }
    out << "  </g>\n";
}

// The scene's layers in the program's order (render/scene.h), then the
// legend and the title; ids carry `prefix` so that panels side by side keep
// them unique.
void WriteLayers(std::ostream& out, const Scene& scene, const std::string& prefix) {
    out << "  <rect id=\"" << prefix << "background\" x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" fill=\"rgb(0,0,0)\"/>\n";
    for (const SceneLayer layer : kSceneLayers) {
        // Whether a layer is shown depends on the number of control points, a rule shared through
        // render/scene.h.
        if (!ShowsLayer(layer, scene.controlPoints.size())) continue;
        switch (layer) {
        case SceneLayer::Shells: WriteShells(out, scene, prefix); break;
        case SceneLayer::ControlPolygon:
            out << "  <g id=\"" << prefix << "control-polygon\">\n";
            Polyline(out, scene.controlPoints, kControlPolygonColour);
            out << "  </g>\n";
            break;
        case SceneLayer::Curves: WriteCurves(out, scene, prefix); break;
        case SceneLayer::Markers: WriteMarkers(out, scene, prefix); break;
        }
    }
    if (!scene.legend.empty()) {
        out << "  <g id=\"" << prefix << "legend\" font-family=\"sans-serif\" font-size=\"13\">\n";
        int y = kLegendTop;
        for (const LegendEntry& entry : scene.legend) {
            // y is the text's baseline, and the stroke lies 4 pixels above it, near the middle of
            // the letters. DrawLegend in png_render.cpp uses the same 12, 36, 44 and y - 4, so the
            // two must change together.
            if (entry.width > 0) {
                out << "    <line x1=\"12\" y1=\"" << y - 4 << "\" x2=\"36\" y2=\"" << y - 4 << "\" stroke=\""
                    << SvgColour(entry.colour) << "\" stroke-width=\"" << entry.width << "\"/>\n";
            }
            // An entry without a stroke starts its text at the left margin, x = 12, where the
            // stroke would have been.
            out << "    <text x=\"" << (entry.width > 0 ? 44 : 12) << "\" y=\"" << y
                << "\" fill=\"rgb(230,230,230)\">" << entry.text << "</text>\n";
            y += kLegendLineHeight;
        }
        out << "  </g>\n";
    }
    if (!scene.title.empty()) {
        out << "  <text id=\"" << prefix << "title\" x=\"12\" y=\"" << kHeight - 12
            << "\" font-family=\"sans-serif\" font-size=\"13\" fill=\"rgb(230,230,230)\">" << scene.title
            << "</text>\n";
    }
}

}  // namespace

std::string SvgColour(const Colour& colour) {
    // Goes through ColourChannel, as the PNG legend does, so both outputs round a colour alike.
    const auto channel = [](float c) { return std::to_string(ColourChannel(c)); };
    return "rgb(" + channel(colour.r) + "," + channel(colour.g) + "," + channel(colour.b) + ")";
}

void WriteSvg(std::ostream& out, const Scene& scene) { WriteSvgPanels(out, {scene}); }

void WriteSvgPanels(std::ostream& out, const std::vector<Scene>& panels) {
    // Three panels of 640 pixels make a canvas 1920 wide.
    const int width = kWidth * static_cast<int>(panels.size());
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << width << " " << kHeight << "\">\n";
    // A single scene gets no panel group and an empty prefix, so its ids stay plain, such as
    // "markers".
    if (panels.size() == 1) {
        WriteLayers(out, panels.front(), "");
    } else {
        for (std::size_t k = 0; k < panels.size(); ++k) {
            // A panel is named after its first curve's algorithm, or by its index when it has no
            // curves. Panels need different first algorithms for their ids to stay unique.
            const std::string name = panels[k].curves.empty() ? std::to_string(k) : AlgorithmName(panels[k].curves.front().algorithm);
            // The shift lets every panel be written in its own coordinates from 0: panel 2 is
            // moved right by 1280.
            out << "  <g id=\"panel-" << name << "\" transform=\"translate(" << kWidth * static_cast<int>(k) << ",0)\">\n";
            WriteLayers(out, panels[k], name + "-");
            out << "  </g>\n";
        }
    }
    out << "</svg>\n";
}

}  // namespace lab
