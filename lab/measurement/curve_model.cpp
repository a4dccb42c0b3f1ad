/*
 * Points descriptor 1 at the null device while a curve model is built, then puts the original
 * back; one process-wide variable holds the saved descriptor, so silence and restore must pair up
 * without nesting.
 */
#include "lab/measurement/curve_model.h"

#include <cstdio>
#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#define ONDREL_LAB_DUP _dup
#define ONDREL_LAB_DUP2 _dup2
#define ONDREL_LAB_CLOSE _close
#define ONDREL_LAB_OPEN _open
constexpr const char* kNullDevice = "NUL";
#else
#include <unistd.h>
#define ONDREL_LAB_DUP dup
#define ONDREL_LAB_DUP2 dup2
#define ONDREL_LAB_CLOSE close
#define ONDREL_LAB_OPEN open
constexpr const char* kNullDevice = "/dev/null";
#endif

namespace lab {
namespace {
// -1 means nothing is saved, and RestoreStdout then only flushes.
int savedStdout = -1;
}

void SilenceStdout() {
    // Text buffered earlier must leave before the switch, or it would be lost.
    std::fflush(stdout);
    savedStdout = ONDREL_LAB_DUP(1);
    const int null = ONDREL_LAB_OPEN(kNullDevice, O_WRONLY);
    if (null >= 0) {
        ONDREL_LAB_DUP2(null, 1);
        ONDREL_LAB_CLOSE(null);
    }
}

void RestoreStdout() {
    // Drains text buffered during the silence into the null device, before the real output
    // returns.
    std::fflush(stdout);
    if (savedStdout >= 0) {
        ONDREL_LAB_DUP2(savedStdout, 1);
        ONDREL_LAB_CLOSE(savedStdout);
        savedStdout = -1;
    }
}

std::unique_ptr<Math_Manager> QuietModel(const PointList& controlPoints) {
    std::unique_ptr<Math_Manager> model;
    WithStdoutSilenced([&] {
        model = std::make_unique<Math_Manager>();
        model->GeneratePascalsTriangle();
    });
    model->controlPoints = controlPoints;
    return model;
}

}  // namespace lab
