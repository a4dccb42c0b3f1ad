// Preloaded into the program by scripts/bench-desktop: records the moment
// each glXSwapBuffers call returns (the end of one pass of the program's frame
// loop) as nanoseconds of CLOCK_MONOTONIC, 8 bytes a frame, into the file
// named by ONDREL_SWAP_TIMES. Not part of the program; not a test.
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

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    real(display, drawable);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (LogFile() >= 0 && write(LogFile(), &ns, sizeof ns) < 0) {
        // A full disk loses figures, never a frame.
    }
}
