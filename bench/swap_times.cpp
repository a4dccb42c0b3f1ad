// Preloaded into the program by scripts/bench-desktop: logs, as nanoseconds
// of CLOCK_MONOTONIC, 8 bytes each, into the file named by ONDREL_SWAP_TIMES,
// the moment each glXSwapBuffers call returns (a present: the end of one pass
// of the program's frame loop), and, negated, the moment each sleep of the
// main thread begins (the frame pacer's wait before a present: the end of the
// pass's work). Not part of the program; not a test.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

int LogFile() {
    static const int fd = [] {
        const char* path = std::getenv("ONDREL_SWAP_TIMES");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
    }();
    return fd;
}

void Log(bool negate) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const std::int64_t entry = negate ? -ns : ns;
    if (LogFile() >= 0 && write(LogFile(), &entry, sizeof entry) < 0) {
        // A full disk loses figures, never a frame.
    }
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto real = Next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    real(display, drawable);
    Log(false);
}

extern "C" int nanosleep(const timespec* duration, timespec* remaining) {
    static const auto real = Next<int (*)(const timespec*, timespec*)>("nanosleep");
    if (gettid() == getpid()) Log(true);
    return real(duration, remaining);
}
