// _pipe (io.h) in the browser: none. The page's output panel takes each line
// as it is printed, so there is nothing to put a pipe in front of, and
// _write has nothing to wait for.
#include <io.h>

#include <cerrno>

int _pipe(int*, unsigned int, int) {
    errno = ENOSYS;
    return -1;
}

int _write(int fd, const void* buffer, unsigned int count) { return static_cast<int>(write(fd, buffer, count)); }
