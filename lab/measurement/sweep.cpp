/*
 * Measures three curve algorithms over a range of detail levels for a set of inputs, then writes
 * the rows as CSV or as an SVG chart. RunSweep produces the rows, and both writers take them
 * unchanged. The chart groups rows by algorithm and detail, folds the inputs of a group into one
 * worst distance and one median time, and hands the resulting series to WritePanel, which fits the
 * axes and maps values to pixels. The CSV writer reuses WriteReport's columns and puts the input's
 * name in front.
 */
#include "lab/measurement/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "curves/curve_limits.h"
#include "lab/number_text.h"
#include "lab/output/text_escape.h"
#include "lab/progress.h"
#include "lab/measurement/report.h"
#include "lab/drawing/scene.h"
#include "lab/drawing/svg_render.h"

namespace lab {
namespace {

// This order fixes the order of the rows, of the drawn series and of the legend. RunSweep's
// progress total and the legend's width count these entries as a literal 3, so a change of length
// must reach both.
constexpr CurveAlgorithm kAlgorithms[] = {NLI, BBForm, MidpointSubdivision};

// One panel's value axis: logarithmic when the values span more than two
// decades, so that every curve stays readable.
struct Axis {
    double low;
    double high;
    bool logarithmic;

    // The value's place between low and high, 0 to 1 for values inside the axis. On a logarithmic
    // axis from 0.01 to 100, the value 1 gives (0 + 2) / (2 + 2) = 0.5. The logarithm needs a
    // positive value, so WritePanel raises smaller ones to low before calling this.
    double Fraction(double value) const {
        if (logarithmic) return (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
        return (value - low) / (high - low);
    }
};

// `logarithmic`: whatever the span (the log-log charts), where a value is
// positive.
Axis FitAxis(const std::vector<double>& values, bool logarithmic) {
    // Stays infinite when no value is positive; the return for max <= 0 comes before it is used.
    double positiveMin = INFINITY;
    double max = 0.0;
    for (double v : values) {
        if (v > 0.0) positiveMin = std::min(positiveMin, v);
        max = std::max(max, v);
    }
    if (max <= 0.0) return {0.0, 1.0, false};
    if (max / positiveMin > 100.0 || logarithmic) {
        // Both ends widen to whole decades: values from 0.003 to 7 span a ratio above 100 and give
        // an axis from 0.001 to 10.
        return {std::pow(10.0, std::floor(std::log10(positiveMin))), std::pow(10.0, std::ceil(std::log10(max))), true};
    }
    // A linear axis starts at 0 and ends at the next multiple of the maximum's power of ten: a
    // maximum of 37 has step 10 and ends at 40.
    const double step = std::pow(10.0, std::floor(std::log10(max)));
    return {0.0, std::ceil(max / step) * step, false};
}

std::vector<double> Ticks(const Axis& axis) {
    std::vector<double> ticks;
    if (axis.logarithmic) {
        // Repeated multiplication by 10 can land slightly above high; the small tolerance keeps
        // the top decade's tick from being lost.
        for (double v = axis.low; v <= axis.high * 1.0001; v *= 10.0) ticks.push_back(v);
    } else {
        // Six evenly spaced ticks, both ends included: 0 to 40 gives 0, 8, 16, 24, 32 and 40.
        for (int k = 0; k <= 5; ++k) ticks.push_back(axis.low + (axis.high - axis.low) * k / 5.0);
    }
    return ticks;
}

std::string TickLabel(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// One algorithm's points, one per detail level: x is the level itself, the
// curve points or the time.
// A bound is drawn dashed in its algorithm's colour.
struct Series {
    CurveAlgorithm algorithm;
    // Parallel to values: x[i] and values[i] are one point, so both must grow together.
    std::vector<double> x;
    std::vector<double> values;
    bool bound = false;
};

struct Panel {
    std::string title;
    std::string axisLabel;
    std::vector<Series> series;
};

struct XAxis {
    SweepX quantity;
    std::string label;
};

constexpr int kPanelWidth = 360;
constexpr int kPanelHeight = 260;
constexpr int kLeftMargin = 80;
constexpr int kTopMargin = 60;
// The space between panels has to hold the right panel's tick labels and its rotated axis label,
// which sits 56 to the left of the frame.
constexpr int kPanelGap = 120;

// Draws one panel whose frame starts at the given left edge. Later elements cover earlier ones in
// SVG, so the grid lines are written before the curves. The axis labels are written unescaped and
// must be plain text; the title, which can carry an input's name, goes through XmlText.
void WritePanel(std::ostream& out, const Panel& panel, const XAxis& xAxis, int left) {
    const bool logLog = xAxis.quantity != SweepX::Detail;
    std::vector<double> all;
    std::vector<double> xs;
    for (const Series& s : panel.series) {
        all.insert(all.end(), s.values.begin(), s.values.end());
        xs.insert(xs.end(), s.x.begin(), s.x.end());
    }
    // The axis is fitted to all series together, a dashed bound included, so that they can be
    // compared by height.
    const Axis axis = FitAxis(all, logLog);
    // Against detail the horizontal axis covers the whole permitted range, even when rows exist
    // for just some of its levels.
    const Axis across = logLog ? FitAxis(xs, true) : Axis{kMinCurveDetail, kMaxCurveDetail, false};
    const int top = kTopMargin;
    const int bottom = top + kPanelHeight;
    const auto x = [&](double value) {
        const double v = across.logarithmic ? std::max(value, across.low) : value;
        return left + kPanelWidth * std::clamp(across.Fraction(v), 0.0, 1.0);
    };
    // A zero on a logarithmic axis sits on its floor.
    const auto y = [&](double value) {
        const double v = axis.logarithmic ? std::max(value, axis.low) : value;
        // SVG's y grows downwards, so the fraction is subtracted from the bottom edge: with the
        // frame from 60 to 320, a fraction of 0.5 lands on 190.
        return bottom - kPanelHeight * std::clamp(axis.Fraction(v), 0.0, 1.0);
    };
    out << "  <g class=\"panel\">\n"
        << "    <text x=\"" << left + kPanelWidth / 2 << "\" y=\"" << top - 16
        << "\" text-anchor=\"middle\" font-weight=\"bold\">" << XmlText(panel.title) << "</text>\n"
        << "    <rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << kPanelWidth << "\" height=\""
        << kPanelHeight << "\" fill=\"none\" stroke=\"rgb(120,120,120)\"/>\n";
    for (double tick : Ticks(axis)) {
        out << "    <line x1=\"" << left << "\" y1=\"" << y(tick) << "\" x2=\"" << left + kPanelWidth << "\" y2=\""
            << y(tick) << "\" stroke=\"rgb(225,225,225)\"/>\n"
            << "    <text x=\"" << left - 6 << "\" y=\"" << y(tick) + 4 << "\" text-anchor=\"end\">" << TickLabel(tick)
            << "</text>\n";
    }
    std::vector<double> xTicks;
    if (logLog) {
        xTicks = Ticks(across);
    } else {
        for (int detail = kMinCurveDetail; detail <= kMaxCurveDetail; ++detail) xTicks.push_back(detail);
    }
    for (double tick : xTicks) {
        out << "    <text x=\"" << x(tick) << "\" y=\"" << bottom + 18 << "\" text-anchor=\"middle\">"
            << TickLabel(tick) << "</text>\n";
    }
    out << "    <text x=\"" << left + kPanelWidth / 2 << "\" y=\"" << bottom + 40 << "\" text-anchor=\"middle\">"
        << xAxis.label << (across.logarithmic ? " (log scale)" : "") << "</text>\n"
        << "    <text transform=\"translate(" << left - 56 << "," << top + kPanelHeight / 2
        << ") rotate(-90)\" text-anchor=\"middle\">" << panel.axisLabel << (axis.logarithmic ? " (log scale)" : "")
        << "</text>\n";
    for (const Series& s : panel.series) {
        const std::string colour = SvgColour(OverlayColour(s.algorithm));
        out << "    <polyline class=\"" << (s.bound ? "bound" : "series") << "\" data-algorithm=\""
            << AlgorithmName(s.algorithm) << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\""
            << (s.bound ? " stroke-dasharray=\"6,4\"" : "") << " points=\"";
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            out << (i ? " " : "") << x(s.x[i]) << "," << y(s.values[i]);
        }
        out << "\"/>\n";
        // A bound gets no markers. The data attributes carry the unscaled values, which the pixel
        // coordinates no longer show once an axis is logarithmic or clamped.
        for (std::size_t i = 0; i < s.values.size() && !s.bound; ++i) {
            out << "    <circle cx=\"" << x(s.x[i]) << "\" cy=\"" << y(s.values[i]) << "\" r=\"3\" fill=\"" << colour
                << "\" data-x=\"" << ShortestNumber(s.x[i]) << "\" data-y=\"" << ShortestNumber(s.values[i])
                << "\"/>\n";
        }
    }
    out << "  </g>\n";
}

}  // namespace

// Rows come out by input, then algorithm, then detail. One Measurer is built per input and serves
// all of that input's measurements.
std::vector<SweepRow> RunSweep(const std::vector<SweepInput>& inputs, int runs) {
    std::vector<SweepRow> rows;
    Progress progress("sweep", static_cast<int>(inputs.size()) * 3 * (kMaxCurveDetail - kMinCurveDetail + 1));
    for (const SweepInput& input : inputs) {
        const Measurer measurer(input.points);
        for (CurveAlgorithm algorithm : kAlgorithms) {
            for (int detail = kMinCurveDetail; detail <= kMaxCurveDetail; ++detail) {
                progress.Step(input.name + " " + AlgorithmName(algorithm) + " detail " + std::to_string(detail));
                rows.push_back({input.name, measurer.Measure(algorithm, detail, runs)});
            }
        }
    }
    return rows;
}

void WriteSweepCsv(std::ostream& out, const std::vector<SweepRow>& rows) {
    std::vector<Measurement> measurements;
    for (const SweepRow& row : rows) measurements.push_back(row.measurement);
    std::ostringstream table;
    // The report is written to memory and read back line by line, which relies on WriteReport
    // giving one heading line and then one line per measurement in the order passed. The columns
    // thus stay those of the report without being listed again here.
    WriteReport(table, ReportFormat::Csv, {}, measurements);
    std::istringstream lines(table.str());
    std::string line;
    std::getline(lines, line);
    out << "input," << line << "\n";
    for (const SweepRow& row : rows) {
        std::getline(lines, line);
        // The input's name is free text, so it is passed through CsvField before it joins the
        // finished line.
        out << CsvField(row.input) << "," << line << "\n";
    }
}

// The match is exact and case-sensitive; any other name throws std::invalid_argument.
SweepX ParseSweepX(const std::string& name) {
    if (name == "detail") return SweepX::Detail;
    if (name == "points") return SweepX::Points;
    if (name == "time") return SweepX::Time;
    throw std::invalid_argument("unknown x axis '" + name + "'");
}

void WriteSweepChart(std::ostream& out, const std::vector<SweepRow>& rows, SweepX quantity) {
    // Used as a set of names: the mapped 1 is never read, and the size decides whether titles name
    // the input or count them.
    std::map<std::string, int> inputs;
    // Keyed by algorithm, then detail. The pointers refer into rows, which must stay unchanged
    // while the chart is built.
    std::map<std::pair<int, int>, std::vector<const Measurement*>> cells;
    for (const SweepRow& row : rows) {
        inputs[row.input] = 1;
        cells[{row.measurement.algorithm, row.measurement.detail}].push_back(&row.measurement);
    }
    const std::string over = inputs.size() == 1 ? inputs.begin()->first : std::to_string(inputs.size()) + " inputs";
    Panel error{"Distance from the true curve (" + std::string(inputs.size() == 1 ? "" : "worst of ") + over + ")",
                "Hausdorff distance, px",
                {}};
    Panel time{"Time per recompute (" + std::string(inputs.size() == 1 ? "" : "median of ") + over + ")",
               "median time, microseconds",
               {}};
    const XAxis xAxis{quantity, quantity == SweepX::Detail   ? std::string("detail level")
                                : quantity == SweepX::Points ? std::string(inputs.size() == 1 ? "curve points" : "curve points (median)")
                                                             : std::string("median time, microseconds")};
    for (CurveAlgorithm algorithm : kAlgorithms) {
        Series e{algorithm, {}, {}};
        Series t{algorithm, {}, {}};
        Series bound{algorithm, {}, {}, true};
        for (int detail = kMinCurveDetail; detail <= kMaxCurveDetail; ++detail) {
            const auto found = cells.find({algorithm, detail});
            // A level without rows adds no point, and the polyline then joins its neighbours
            // directly.
            if (found == cells.end()) continue;
            double worst = 0.0;
            double worstBound = 0.0;
            std::vector<double> times;
            std::vector<double> points;
            for (const Measurement* m : found->second) {
                // Distances fold to the worst input and times to the median, so one slow input
                // does not set the time: distances 0.2, 0.5 and 0.1 give 0.5, while times 10, 12
                // and 90 give 12.
                worst = std::max(worst, m->hausdorffMaxPx);
                if (m->subdivisionBoundPx) worstBound = std::max(worstBound, *m->subdivisionBoundPx);
                times.push_back(m->timeUsMedian);
                points.push_back(static_cast<double>(m->curvePoints));
            }
            // The three series share this x, so the bound stays above or below the distance of the
            // same detail level whatever the axis shows.
            const double x = quantity == SweepX::Detail   ? static_cast<double>(detail)
                             : quantity == SweepX::Points ? Median(points)
                                                          : Median(times);
            e.x.push_back(x);
            e.values.push_back(worst);
            t.x.push_back(x);
            t.values.push_back(Median(times));
            bound.x.push_back(x);
            bound.values.push_back(worstBound);
        }
        error.series.push_back(e);
        if (algorithm == MidpointSubdivision) error.series.push_back(bound);
        time.series.push_back(t);
    }
    // Against time, the time panel would only restate its own axis.
    const int panels = quantity == SweepX::Time ? 1 : 2;
    const int legendStep = panels == 2 ? 190 : 160;
    // The width must hold both the panels and the row of legend entries. Two panels need 80 + 720
    // + 120 + 40 = 960, more than the legend's 650; a single panel needs 480, so there the legend
    // decides with 560.
    const int width = std::max(kLeftMargin + panels * kPanelWidth + (panels - 1) * kPanelGap + 40,
                               kLeftMargin + 3 * legendStep);
    // The 110 below the frame takes the tick labels, the axis label and two legend rows: at a
    // height of 430 these rows sit at 396 and 416, under the axis label at 360.
    const int height = kTopMargin + kPanelHeight + 110;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "  <rect x=\"0\" y=\"0\" width=\"" << width << "\" height=\"" << height << "\" fill=\"white\"/>\n";
    WritePanel(out, error, xAxis, kLeftMargin);
    if (panels == 2) WritePanel(out, time, xAxis, kLeftMargin + kPanelWidth + kPanelGap);
    out << "  <g id=\"legend\">\n";
    int x = kLeftMargin;
    for (CurveAlgorithm algorithm : kAlgorithms) {
        const int y = height - 14;
        out << "    <line x1=\"" << x << "\" y1=\"" << y - 4 << "\" x2=\"" << x + 24 << "\" y2=\"" << y - 4
            << "\" stroke=\"" << SvgColour(OverlayColour(algorithm)) << "\" stroke-width=\"2\"/>\n"
            << "    <text x=\"" << x + 30 << "\" y=\"" << y << "\">" << AlgorithmTitle(algorithm) << "</text>\n";
        x += legendStep;
    }
    // The dashed bound has its own row above the algorithms, since its text is too long for one
    // legend step.
    const int y = height - 34;
    out << "    <line x1=\"" << kLeftMargin << "\" y1=\"" << y - 4 << "\" x2=\"" << kLeftMargin + 24 << "\" y2=\""
        << y - 4 << "\" stroke=\"" << SvgColour(OverlayColour(MidpointSubdivision))
        << "\" stroke-width=\"2\" stroke-dasharray=\"6,4\"/>\n"
        << "    <text x=\"" << kLeftMargin + 30 << "\" y=\"" << y
        << "\">Midpoint Subdivision's distance bound, known before drawing (worst of the inputs)</text>\n";
    out << "  </g>\n</svg>\n";
}

}  // namespace lab
