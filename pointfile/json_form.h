// JSON: [[x, y], ...] or {"points": [[x, y], ...], ...} (other keys are
// skipped), parsed as a stream of events with a bounded depth.
#pragma once

#include <vector>

#include "pointfile/byte_source.h"

namespace pointfile {

std::vector<FilePoint> ReadJson(ByteSource& input);

}  // namespace pointfile
