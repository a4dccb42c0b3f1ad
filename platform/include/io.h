// The C run-time's low-level I/O on numbered files, as the program uses it
// (io.h on Windows), over the POSIX calls. Descriptors that the layer makes
// are not passed on to other programs.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

// fcntl.h's on Windows: a pipe whose ends pass bytes as they are.
#ifndef _O_BINARY
#define _O_BINARY 0x8000
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Makes a pipe: fds[0] reads, fds[1] writes. Fails where standard output is
// not a stream of the process's own (the browser's page takes each line as
// it is printed), so a program writes straight to it there.
int _pipe(int* fds, unsigned int size, int textMode);

inline int _fileno(FILE* stream) { return fileno(stream); }
inline int _dup(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); }
inline int _dup2(int from, int to) { return dup2(from, to) == to ? 0 : -1; }
inline int _close(int fd) { return close(fd); }
inline int _read(int fd, void* buffer, unsigned int count) { return (int)read(fd, buffer, count); }
// Waits while the file can take nothing more, as a write to a Windows pipe
// does: a descriptor that the program's parent handed over in non-blocking
// mode loses no bytes.
int _write(int fd, const void* buffer, unsigned int count);

#ifdef __cplusplus
}
#endif
