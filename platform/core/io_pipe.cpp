// _pipe (io.h) on the desktop: a POSIX pipe. Neither end is passed on to
// other programs; the size is the system's, and there is no text mode.
#include <io.h>

#include <fcntl.h>
#include <unistd.h>

int _pipe(int* fds, unsigned int, int) { return pipe2(fds, O_CLOEXEC); }
