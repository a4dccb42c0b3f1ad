// _pipe and _write (io.h) on the desktop. A pipe is a POSIX pipe: neither end
// is passed on to other programs; the size is the system's, and there is no
// text mode.
#include <io.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

int _pipe(int* fds, unsigned int, int) { return pipe2(fds, O_CLOEXEC); }

int _write(int fd, const void* buffer, unsigned int count) {
    for (;;) {
        const ssize_t written = write(fd, buffer, count);
        if (written >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return static_cast<int>(written);
        pollfd writable = {fd, POLLOUT, 0};
        // A reader that went away wakes the wait too; the write then says so.
        if (poll(&writable, 1, -1) < 0 && errno != EINTR) return -1;
    }
}
