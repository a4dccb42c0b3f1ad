/*
 * Writes per-sample figures in one of two ways. JSON is built as a document straight from the rows
 * and returns early; the table and the CSV share a grid of text cells, a heading line first, then
 * one line from Cells for each row. The grid is matched to its headings by position alone, so
 * Cells, SampleColumns and the table's heading list must keep the same eleven columns in the same
 * order.
 */
#include "lab/measurement/sample_report.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "lab/algorithm_names.h"
#include "lab/number_text.h"

namespace lab {
namespace {

// The format must consume exactly one double. The buffer holds 47 characters and the terminator;
// snprintf cuts longer text instead of overrunning.
std::string Printed(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The cells of one row in SampleColumns order; a missing figure is "-" in the
// table and empty in the CSV.
std::vector<std::string> Cells(const SampleFigures& row, bool forTable) {
    // The table rounds to a fixed format so that columns stay readable; the CSV ignores the format
    // and keeps ShortestNumber's text.
    const auto number = [&](double value, const char* format) {
        return forTable ? Printed(format, value) : ShortestNumber(value);
    };
    const auto optional = [&](const std::optional<double>& value, const char* format) {
        if (!value) return std::string(forTable ? "-" : "");
        return number(*value, format);
    };
    return {ShortestNumber(row.t),
            ShortestNumber(row.computed.x),
            ShortestNumber(row.computed.y),
            number(row.exact.x, "%.10g"),
            number(row.exact.y, "%.10g"),
            number(row.errorPx, "%.3e"),
            number(row.errorUlp, "%.3f"),
            optional(row.conditionX, "%.3f"),
            optional(row.conditionY, "%.3f"),
            optional(row.boundPx, "%.3e"),
            optional(row.runningBoundPx, "%.3e")};
}

// Both branches are spelled as JSON values because the conditional operator needs a common type; a
// missing figure becomes null, so its key stays in the object.
nlohmann::ordered_json OptionalJson(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

const std::vector<std::string>& SampleColumns() {
    static const std::vector<std::string> columns{"t",        "x",         "y",           "exact_x",
                                                  "exact_y",  "error_px",  "error_ulp",   "condition_x",
                                                  "condition_y", "bound_px", "running_bound_px"};
    return columns;
}

void WriteSamples(std::ostream& out, ReportFormat format, const PointList& points, CurveAlgorithm algorithm,
                  std::optional<int> detail, const std::vector<SampleFigures>& rows) {
    if (format == ReportFormat::Json || format == ReportFormat::JsonLine) {
        nlohmann::ordered_json document;
        // Set to an array explicitly: with no points the untouched value would be written as null
        // instead of [].
        document["points"] = nlohmann::ordered_json::array();
        for (const Point2& p : points) document["points"].push_back({p.x, p.y});
        document["algorithm"] = AlgorithmName(algorithm);
        document["detail"] = detail ? nlohmann::ordered_json(*detail) : nlohmann::ordered_json(nullptr);
        document["samples"] = nlohmann::ordered_json::array();
        for (const SampleFigures& row : rows) {
            document["samples"].push_back({
                {"t", row.t},
                {"x", row.computed.x},
                {"y", row.computed.y},
                {"exact_x", row.exact.x},
                {"exact_y", row.exact.y},
                {"error_px", row.errorPx},
                {"error_ulp", row.errorUlp},
                {"condition_x", OptionalJson(row.conditionX)},
                {"condition_y", OptionalJson(row.conditionY)},
                {"bound_px", OptionalJson(row.boundPx)},
                {"running_bound_px", OptionalJson(row.runningBoundPx)},
            });
        }
        // An indent of -1 makes dump write everything on one line, which JsonLine needs; 2 gives
        // the indented form.
        out << document.dump(format == ReportFormat::Json ? 2 : -1) << "\n";
        return;
    }
    const bool forTable = format == ReportFormat::Table;
    std::vector<std::vector<std::string>> lines;
    if (forTable) {
        lines.push_back({"t", "x", "y", "exact x", "exact y", "err px", "err ulp", "cond x", "cond y", "bound px",
                         "running px"});
    } else {
        lines.push_back(SampleColumns());
    }
    for (const SampleFigures& row : rows) lines.push_back(Cells(row, forTable));
    if (!forTable) {
        for (const std::vector<std::string>& cells : lines) {
            // Cells are joined without quoting, which holds while they are just numbers, empty
            // text or the fixed column names.
            for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << cells[i];
            out << "\n";
        }
        return;
    }
    out << AlgorithmTitle(algorithm);
    if (detail) out << " at detail " << *detail;
    out << ", " << rows.size() << " curve points against the true curve:\n\n";
    // The heading line is present even with no rows, so front() is valid here and sets the column
    // count.
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& cells : lines) {
        for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
    }
    for (const auto& cells : lines) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Pads on the left, so numbers align at their right edge. The width is the column's
            // maximum, so the unsigned subtraction cannot wrap.
            line += std::string(widths[i] - cells[i].size(), ' ') + cells[i];
            if (i + 1 < cells.size()) line += "  ";
        }
        out << line << "\n";
    }
}

}  // namespace lab
