/*
 * Scores each offered pixel format against a request and picks the lowest score; a separate helper
 * finds whole words in extension lists. ClosestPixelFormat first drops the formats that cannot
 * serve at all, then lets Distance rank the rest.
 */
#include "core/pixel_format.h"

#include <cstring>

namespace winlayer {
namespace {

// A format the driver runs in software, without acceleration.
bool Unaccelerated(const PIXELFORMATDESCRIPTOR& format) {
    return (format.dwFlags & PFD_GENERIC_FORMAT) != 0 && (format.dwFlags & PFD_GENERIC_ACCELERATED) == 0;
}

// Lower is closer. Missing what was asked for weighs more than having more;
// an unaccelerated format loses ties.
int Distance(const PIXELFORMATDESCRIPTOR& offered, const PIXELFORMATDESCRIPTOR& request) {
    int distance = 0;
    const bool wantsDouble = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
    const bool hasDouble = (offered.dwFlags & PFD_DOUBLEBUFFER) != 0;
    // A mismatch costs 1000 in either direction, far more than, say, 24 missing depth bits (24 * 4
    // = 96).
    if ((request.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) == 0 && wantsDouble != hasDouble) distance += 1000;
    // With a depth request of 24, an offered 16 costs 8 * 4 = 32, an offered 32 only 8.
    auto weigh = [&distance](int have, int want, int shortWeight) {
        distance += have < want ? (want - have) * shortWeight : have - want;
    };
    // Zero colour bits means no preference, but zero alpha or stencil bits still favours formats
    // without them.
    if (request.cColorBits != 0) weigh(offered.cColorBits, request.cColorBits, 10);
    weigh(offered.cAlphaBits, request.cAlphaBits, 10);
    if ((request.dwFlags & PFD_DEPTH_DONTCARE) == 0) weigh(offered.cDepthBits, request.cDepthBits, 4);
    weigh(offered.cStencilBits, request.cStencilBits, 10);
    // Doubling frees the lowest bit for the tie-break: two formats at distance 3 score 6 and 7,
    // and one at 4 scores 8, still behind both.
    return distance * 2 + (Unaccelerated(offered) ? 1 : 0);
}

}  // namespace

int ClosestPixelFormat(const std::vector<PIXELFORMATDESCRIPTOR>& offered, const PIXELFORMATDESCRIPTOR& request) {
    if (request.iPixelType != PFD_TYPE_RGBA) return 0;
    const DWORD needed = request.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
    int best = 0;
    int bestDistance = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (offered[i].iPixelType != PFD_TYPE_RGBA || (offered[i].dwFlags & needed) != needed) continue;
        const int distance = Distance(offered[i], request);
        // Results are 1-based, so 0 can mean "none yet"; the strict comparison keeps the earliest
        // of equal formats.
        if (best == 0 || distance < bestDistance) {
            best = static_cast<int>(i) + 1;
            bestDistance = distance;
        }
    }
    return best;
}

bool ListsExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::size_t length = std::strlen(name);
    // An empty name would match at every position and could step the search past the list's
    // terminator.
    if (length == 0) return false;
    // A hit inside a longer name is passed over: for "swap" in "swap_tear swap" the first hit ends
    // at '_' and the second one counts.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace winlayer
