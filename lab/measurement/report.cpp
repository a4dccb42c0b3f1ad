/*
 * Writes measurements and advice as an aligned table, CSV or JSON. WriteReport and WriteAdvice
 * pick the form. For tables and CSV each result first becomes a row of strings, matched to its
 * headings by position alone, so a new figure has to be added at the same place in the cells and
 * in both heading lists; JSON names each value where it is written. Tables round figures for
 * reading, while CSV and JSON take the unrounded doubles. A missing figure is a dash in the table,
 * an empty cell in CSV and null in JSON.
 */
#include "lab/measurement/report.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "lab/number_text.h"

namespace lab {
namespace {

std::string Number(double value) { return ShortestNumber(value); }

// Six digits, for the lines of prose beside the tables.
std::string Brief(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string Scientific(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0e", value);
    return text;
}

// Fixed(2.34567, 2) gives 2.35. snprintf cuts anything past 47 characters instead of overrunning
// the buffer; 1e38 with six decimals takes 46.
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The cells of one result in column order; null cells are empty.
std::vector<std::string> Cells(const Measurement& m, bool forTable) {
    // `decimals` matters only in the table; CSV takes the value through Number.
    const auto optional = [&](const std::optional<double>& value, int decimals) {
        if (!value) return std::string(forTable ? "-" : "");
        return forTable ? Fixed(*value, decimals) : Number(*value);
    };
    // These twenty cells must stay in the order of ResultColumns and of the heading row in
    // WriteTable. Nothing checks it, and a shifted cell would simply appear under the wrong name.
    return {AlgorithmName(m.algorithm),
            std::to_string(m.detail),
            std::to_string(m.curvePoints),
            forTable ? Fixed(m.hausdorffMaxPx, 4) : Number(m.hausdorffMaxPx),
            forTable ? Scientific(m.hausdorffAccuracyPx) : Number(m.hausdorffAccuracyPx),
            optional(m.subdivisionBoundPx, 4),
            forTable ? Fixed(m.meanDeviationPx, 4) : Number(m.meanDeviationPx),
            optional(m.evalErrorMaxPx, 6),
            optional(m.evalErrorMaxUlp, 2),
            optional(m.evalErrorBoundPx, 6),
            optional(m.runningErrorBoundPx, 6),
            optional(m.conditionNumber, 3),
            optional(m.conditionNumberX, 3),
            optional(m.conditionNumberY, 3),
            std::to_string(m.work.blends),
            std::to_string(m.work.multiplications),
            std::to_string(m.work.powCalls),
            std::to_string(m.work.splits),
            forTable ? Fixed(m.timeUsMedian, 2) : Number(m.timeUsMedian),
            std::to_string(m.runs)};
}

// Both branches are wrapped so that the conditional has one type. The library also writes a number
// that is not finite as null, so in the output the two look alike.
nlohmann::ordered_json OptionalJson(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// An indent of 2 spreads the document over many lines and -1 puts it on one. The ordered type
// keeps the keys as inserted instead of sorting them.
void WriteJson(std::ostream& out, const PointList& points, const std::vector<Measurement>& results, int indent) {
    nlohmann::ordered_json document;
    // Set to an array explicitly so that an empty list is written as [] and not null.
    document["points"] = nlohmann::ordered_json::array();
    // A pair of numbers becomes a two-element array. The floats are widened to double, so 0.1f is
    // written as 0.10000000149011612.
    for (const Point2& p : points) document["points"].push_back({p.x, p.y});
    document["results"] = nlohmann::ordered_json::array();
    for (const Measurement& m : results) {
        // A braced list whose entries are all pairs starting with a string becomes a JSON object.
        document["results"].push_back({
            {"algorithm", AlgorithmName(m.algorithm)},
            {"detail", m.detail},
            {"curve_points", m.curvePoints},
            {"hausdorff_max_px", m.hausdorffMaxPx},
            {"hausdorff_accuracy_px", m.hausdorffAccuracyPx},
            {"subdivision_bound_px", OptionalJson(m.subdivisionBoundPx)},
            {"mean_deviation_px", m.meanDeviationPx},
            {"eval_error_max_px", OptionalJson(m.evalErrorMaxPx)},
            {"eval_error_max_ulp", OptionalJson(m.evalErrorMaxUlp)},
            {"eval_error_bound_px", OptionalJson(m.evalErrorBoundPx)},
            {"running_error_bound_px", OptionalJson(m.runningErrorBoundPx)},
            {"condition_number", OptionalJson(m.conditionNumber)},
            {"condition_number_x", OptionalJson(m.conditionNumberX)},
            {"condition_number_y", OptionalJson(m.conditionNumberY)},
            {"blends", m.work.blends},
            {"multiplications", m.work.multiplications},
            {"pow_calls", m.work.powCalls},
            {"splits", m.work.splits},
            {"time_us_median", m.timeUsMedian},
            {"runs", m.runs},
        });
    }
    out << document.dump(indent) << "\n";
}

// Rows of cells in aligned columns: names to the left, numbers to the right.
void WriteAligned(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
    // The first row fixes the number of columns, so there must be one and no later row may be
    // longer. Both callers put the headings there, which makes them count towards the widths too.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Cannot wrap below zero, because the first pass made each width the longest cell of
            // its column. In a column of width 4, the number "12" gets two spaces before it.
            const std::string padding(widths[i] - row[i].size(), ' ');
            line += i == 0 ? row[i] + padding : padding + row[i];
            // The gap goes only between cells.
            if (i + 1 < row.size()) line += "  ";
        }
        out << line << "\n";
    }
}

// Cells are written as they stand, without quoting, so none may contain a comma, a quote or a line
// break. Without rows the heading line still appears.
void WriteCsvRows(std::ostream& out, const std::vector<std::string>& columns,
                  const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t i = 0; i < columns.size(); ++i) out << (i ? "," : "") << columns[i];
    out << "\n";
    for (const std::vector<std::string>& cells : rows) {
        for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << cells[i];
        out << "\n";
    }
}

void WritePointsLine(std::ostream& out, const PointList& points) {
    out << points.size() << " control points:";
    for (const Point2& p : points) out << " (" << Number(p.x) << ", " << Number(p.y) << ")";
    out << "\n";
}

void WriteCsv(std::ostream& out, const std::vector<Measurement>& results) {
    std::vector<std::vector<std::string>> rows;
    for (const Measurement& m : results) rows.push_back(Cells(m, false));
    WriteCsvRows(out, ResultColumns(), rows);
}

void WriteTable(std::ostream& out, const PointList& points, const std::vector<Measurement>& results) {
    WritePointsLine(out, points);
    out << "\n";
    // Shorter headings than the CSV's, one for each cell from Cells and in the same order.
    std::vector<std::vector<std::string>> rows{{"algorithm", "detail", "points", "hausdorff px", "+- px", "subdiv bound",
                                                "mean dev px",
                                                "eval err px", "eval err ulp", "err bound px", "running px", "cond", "cond x", "cond y", "blends",
                                                "mults", "pow", "splits", "time us", "runs"}};
    for (const Measurement& m : results) rows.push_back(Cells(m, true));
    WriteAligned(out, rows);
}

// The cells of one piece of advice in AdviceColumns order; a detail of none
// is empty (CSV) or "none" (table).
std::vector<std::string> AdviceCells(const Advice& a, bool forTable) {
    // The measurement is read even when the advice has no detail; the row then shows the figures
    // of the level that was measured, with "none" in the detail column.
    const Measurement& m = a.measurement;
    return {AlgorithmName(a.algorithm),
            a.detail ? std::to_string(*a.detail) : std::string(forTable ? "none" : ""),
            std::to_string(m.curvePoints),
            forTable ? Fixed(m.hausdorffMaxPx, 4) : Number(m.hausdorffMaxPx),
            forTable ? Scientific(m.hausdorffAccuracyPx) : Number(m.hausdorffAccuracyPx),
            std::to_string(m.work.blends),
            std::to_string(m.work.multiplications),
            std::to_string(m.work.powCalls),
            std::to_string(m.work.splits),
            forTable ? Fixed(m.timeUsMedian, 2) : Number(m.timeUsMedian)};
}

}  // namespace

// Names must match exactly, in lower case. JsonLine cannot be reached by name and is chosen only
// by code that passes the value itself.
ReportFormat ParseReportFormat(const std::string& name) {
    if (name == "table") return ReportFormat::Table;
    if (name == "csv") return ReportFormat::Csv;
    if (name == "json") return ReportFormat::Json;
    throw std::invalid_argument("unknown format '" + name + "'");
}

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& ResultColumns() {
    static const std::vector<std::string> columns{"algorithm",
                                                  "detail",
                                                  "curve_points",
                                                  "hausdorff_max_px",
                                                  "hausdorff_accuracy_px",
                                                  "subdivision_bound_px",
                                                  "mean_deviation_px",
                                                  "eval_error_max_px",
                                                  "eval_error_max_ulp",
                                                  "eval_error_bound_px",
                                                  "running_error_bound_px",
                                                  "condition_number",
                                                  "condition_number_x",
                                                  "condition_number_y",
                                                  "blends",
                                                  "multiplications",
                                                  "pow_calls",
                                                  "splits",
                                                  "time_us_median",
                                                  "runs"};
    return columns;
}

void WriteReport(std::ostream& out, ReportFormat format, const PointList& points,
                 const std::vector<Measurement>& results) {
    switch (format) {
    case ReportFormat::Json: return WriteJson(out, points, results, 2);
    case ReportFormat::JsonLine: return WriteJson(out, points, results, -1);
    case ReportFormat::Csv: return WriteCsv(out, results);
    default: return WriteTable(out, points, results);
    }
}

// The first ten names follow AdviceCells; WriteAdvice appends the cells for the last three, and
// only for CSV.
const std::vector<std::string>& AdviceColumns() {
    static const std::vector<std::string> columns{
        "algorithm",      "detail",       "curve_points",  "hausdorff_max_px", "hausdorff_accuracy_px",
        "blends",         "multiplications", "pow_calls",  "splits",           "time_us_median",
        "tolerance_px",   "wang_segments",   "wang_hausdorff_px"};
    return columns;
}

void WriteAdvice(std::ostream& out, ReportFormat format, const PointList& points, double tolerancePx,
                 const WangFlattening& wang, const std::vector<Advice>& advice) {
    // As a long long the count can be streamed, converted and stored in JSON alike, and the `+ 1`
    // below is done in that type.
    const long long wangSegments = wang.segments;
    if (format == ReportFormat::Json || format == ReportFormat::JsonLine) {
        nlohmann::ordered_json document;
        document["points"] = nlohmann::ordered_json::array();
        for (const Point2& p : points) document["points"].push_back({p.x, p.y});
        document["tolerance_px"] = tolerancePx;
        document["wang_segments"] = wangSegments;
        document["wang_hausdorff_px"] = OptionalJson(wang.hausdorffPx);
        document["advice"] = nlohmann::ordered_json::array();
        for (const Advice& a : advice) {
            const Measurement& m = a.measurement;
            document["advice"].push_back({
                {"algorithm", AlgorithmName(a.algorithm)},
                {"detail", a.detail ? nlohmann::ordered_json(*a.detail) : nlohmann::ordered_json(nullptr)},
                {"curve_points", m.curvePoints},
                {"hausdorff_max_px", m.hausdorffMaxPx},
                {"hausdorff_accuracy_px", m.hausdorffAccuracyPx},
                {"blends", m.work.blends},
                {"multiplications", m.work.multiplications},
                {"pow_calls", m.work.powCalls},
                {"splits", m.work.splits},
                {"time_us_median", m.timeUsMedian},
            });
        }
        out << document.dump(format == ReportFormat::Json ? 2 : -1) << "\n";
        return;
    }
    // JSON has returned by now, so these rows serve CSV and the table, which part ways below.
    std::vector<std::vector<std::string>> rows;
    for (const Advice& a : advice) rows.push_back(AdviceCells(a, format == ReportFormat::Table));
    if (format == ReportFormat::Csv) {
        // The tolerance and Wang figures belong to the whole request, but CSV has no place outside
        // its rows, so every row repeats them.
        for (std::vector<std::string>& row : rows) {
            row.push_back(Number(tolerancePx));
            row.push_back(std::to_string(wangSegments));
            // An unmeasured distance still adds an empty cell, which keeps each row at thirteen.
            row.push_back(wang.hausdorffPx ? Number(*wang.hausdorffPx) : std::string());
        }
        WriteCsvRows(out, AdviceColumns(), rows);
        return;
    }
    WritePointsLine(out, points);
    // A chain of segments has one more point than segments: 8 segments make 9 curve points.
    out << "Tolerance " << Number(tolerancePx) << " px. Wang's formula: " << wangSegments << " uniform segments ("
        << wangSegments + 1 << " curve points) are enough";
    if (wang.hausdorffPx) out << " (measured: " << Brief(*wang.hausdorffPx) << " px)";
    out << ".\n\n";
    // The headings go in only here because CSV shares `rows` and writes its own. They must be
    // first before WriteAligned, which aligns to the first row, and they number ten, as
    // AdviceCells does.
    rows.insert(rows.begin(), {"algorithm", "least detail", "points", "hausdorff px", "+- px", "blends", "mults", "pow",
                               "splits", "time us"});
    WriteAligned(out, rows);
    for (const Advice& a : advice) {
        if (a.detail) {
            // Quotes the upper end of the distance's enclosure, not the middle shown in the table,
            // because only the upper end supports the words "at most".
            out << AlgorithmName(a.algorithm) << " at detail " << *a.detail << ": within the tolerance, the Hausdorff distance at most "
                << Brief(a.measurement.hausdorffUpperPx) << " px.\n";
        } else {
            out << AlgorithmName(a.algorithm) << " does not come within the tolerance up to detail 9 (shown).\n";
        }
    }
}

}  // namespace lab
