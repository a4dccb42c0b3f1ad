// The forms read line by line: the program's transcript (its P listing) and
// CSV or x y lines.
#pragma once

#include <vector>

#include "pointfile/byte_source.h"

namespace pointfile {

// Auto reads x y lines until a line that the program prints, and the
// program's transcript from there on.
std::vector<FilePoint> ReadLines(ByteSource& input, PointFormat format);

// The listings of the program's transcript, one at a time (FollowPointFile).
std::size_t FollowListings(ByteSource& input, const ListingHandler& each, const RefusalHandler& refused);

}  // namespace pointfile
