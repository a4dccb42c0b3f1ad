// The closing line of a --follow run, "SOURCE: N of M listings refused",
// given also when the run ends by a signal (an interrupt, a terminate, a
// hang-up, or a write to a closed standard output): the counts are kept
// where a signal handler can read them, and the handler writes the line with
// async-signal-safe calls before the signal takes its usual course.
#pragma once

#include <cstddef>
#include <string>

namespace lab {

class FollowSummary {
public:
    // Installs the handlers for the run; `source` as the line names it.
    explicit FollowSummary(const std::string& source);
    // Restores the handlers found.
    ~FollowSummary();
    FollowSummary(const FollowSummary&) = delete;
    FollowSummary& operator=(const FollowSummary&) = delete;

    void Listing();
    void Refusal();
    std::size_t listings() const;
    std::size_t refusals() const;

    // The closing line, without "ondrel-lab: " and the newline.
    std::string Line() const;
};

}  // namespace lab
