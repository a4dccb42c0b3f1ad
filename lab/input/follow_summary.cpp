/*
 * Counts the listings and refusals of a run and words its closing line, either through Line() or
 * from a signal handler. A handler receives only the signal number, so the source name and the
 * counts live at file level, shared by the class and OnSignal. The constructor fills them before
 * it installs the handlers, and the destructor puts the earlier handlers back. Because the state
 * is shared, a second live FollowSummary would overwrite the first one's.
 */
#include "lab/input/follow_summary.h"

#include <atomic>
#include <csignal>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lab {
namespace {

// One run at a time: the process follows one input.
constexpr std::size_t kSourceBytes = 512;
// A plain array, so that the handler can read the name without allocating; it is not
// null-terminated, and gSourceLength gives its end.
char gSource[kSourceBytes];
std::size_t gSourceLength = 0;
std::atomic<std::size_t> gListings{0};
std::atomic<std::size_t> gRefusals{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "the counts are read in a signal handler");

#if defined(SIGPIPE)
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
#else
constexpr int kSignals[] = {SIGINT, SIGTERM};
#endif
using Handler = void (*)(int);
// Same index as kSignals: the handler found for each signal.
Handler gPrevious[sizeof kSignals / sizeof kSignals[0]];

void WriteError(const char* text, std::size_t size) {
#if defined(_WIN32)
    _write(2, text, static_cast<unsigned>(size));
#else
    // write may take fewer bytes than asked, so the rest is sent again; an error ends the attempt,
    // as a handler has nowhere to report it.
    while (size > 0) {
        const ssize_t written = write(2, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
#endif
}

// Decimal digits of n at the end of `buffer`; returns where they begin.
char* Digits(std::size_t n, char* end) {
    // Digits are stored backwards from the end: 407 puts down 7, 0, 4 and returns the address of
    // the 4. Testing after the step makes zero come out as "0".
    do {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

void Append(char* line, std::size_t& at, std::size_t capacity, const char* text, std::size_t size) {
    // Text past the capacity is cut, which keeps `at` from ever exceeding it and the subtraction
    // from wrapping.
    const std::size_t taken = size < capacity - at ? size : capacity - at;
    std::memcpy(line + at, text, taken);
    at += taken;
}

// Only async-signal-safe calls: the line is put together in a local buffer.
void OnSignal(int signal) {
    // The 96 bytes beside the name cover 36 of fixed text and two counts of up to 20 digits each,
    // 76 in all.
    char line[kSourceBytes + 96];
    std::size_t at = 0;
    char number[24];
    const auto appendText = [&](const char* text) { Append(line, at, sizeof line, text, std::strlen(text)); };
    const auto appendNumber = [&](std::size_t n) {
        const char* begin = Digits(n, number + sizeof number);
        Append(line, at, sizeof line, begin, static_cast<std::size_t>(number + sizeof number - begin));
    };
    if (gListings.load() > 0) {
        appendText("ondrel-lab: ");
        Append(line, at, sizeof line, gSource, gSourceLength);
        appendText(": ");
        appendNumber(gRefusals.load());
        appendText(" of ");
        appendNumber(gListings.load());
        appendText(" listings refused\n");
        WriteError(line, at);
    }
    // The default action must be back before the raise, or the signal would return to this
    // handler; the process then ends by the signal itself, and its parent can see that.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

FollowSummary::FollowSummary(const std::string& source) {
    gSourceLength = source.size() < kSourceBytes ? source.size() : kSourceBytes;
    std::memcpy(gSource, source.data(), gSourceLength);
    gListings = 0;
    gRefusals = 0;
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        gPrevious[i] = std::signal(kSignals[i], OnSignal);
        // A signal the lab was started to ignore stays ignored.
        if (gPrevious[i] == SIG_IGN) std::signal(kSignals[i], SIG_IGN);
    }
}

FollowSummary::~FollowSummary() {
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        // SIG_ERR marks a signal whose handler could not be installed, so there is nothing to put
        // back.
        if (gPrevious[i] != SIG_ERR) std::signal(kSignals[i], gPrevious[i]);
    }
}

void FollowSummary::Listing() { ++gListings; }
void FollowSummary::Refusal() { ++gRefusals; }
std::size_t FollowSummary::listings() const { return gListings; }
std::size_t FollowSummary::refusals() const { return gRefusals; }

std::string FollowSummary::Line() const {
    // The wording matches the line OnSignal assembles by hand; a change to one needs the same
    // change in the other.
    return std::string(gSource, gSourceLength) + ": " + std::to_string(refusals()) + " of " +
           std::to_string(listings()) + " listings refused";
}

}  // namespace lab
