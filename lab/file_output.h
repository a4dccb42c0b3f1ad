// Files the lab writes appear whole or not at all: the text goes to a
// temporary file beside the target, which replaces the target only once it
// is complete and flushed to the disk. On failure the old file is as it was
// and the temporary one is removed.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace lab {

// Throws std::runtime_error naming the file and the system's reason.
void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace lab
