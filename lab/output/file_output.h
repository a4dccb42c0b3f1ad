// Files the lab writes appear whole or not at all: the text goes to a
// temporary file beside the target, which replaces the target only once it
// is complete and flushed to the disk. On failure the old file is as it was
// and the temporary one is removed. A symbolic link is followed and the file
// it points to replaced, in that file's folder, with its permissions kept; a
// target that is not a regular file (a device, a FIFO) is written in place,
// never replaced; "-" is the standard output.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace lab {

// Throws std::runtime_error naming the file and the system's reason.
void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace lab
