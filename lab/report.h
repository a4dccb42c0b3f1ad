// The compare results as an aligned table, CSV or JSON. The JSON and CSV
// names are a contract for scripts: {"points": [[x, y], …], "results": [ … ]}
// with one object (one CSV row) per algorithm and detail.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "curves/point.h"
#include "lab/measure.h"

namespace lab {

// JsonLine: the same JSON on one line, one document for each line of a stream.
enum class ReportFormat { Table, Csv, Json, JsonLine };

ReportFormat ParseReportFormat(const std::string& name);

void WriteReport(std::ostream& out, ReportFormat format, const PointList& points,
                 const std::vector<Measurement>& results);

// The CSV columns, in order; the JSON keys of a result are the same.
const std::vector<std::string>& ResultColumns();

}  // namespace lab
