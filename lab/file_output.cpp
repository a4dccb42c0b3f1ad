/*
 * Writes a file by way of a temporary one: CreateTemporary opens a new file beside the target, the
 * caller's function fills it through a FileBuffer, and the result is flushed, closed and renamed
 * over the target. The first error number met on the way is kept and decides between the rename
 * and the removal of the temporary file. The descriptor belongs to WriteFileAtomically, not to the
 * buffer, and is closed once on each path.
 */
#include "lab/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lab {
namespace {

#if defined(_WIN32)
// Binary mode keeps the C runtime from turning each \n into \r\n.
int CreateNew(const char* path) { return _open(path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE); }
long WriteSome(int fd, const char* data, std::size_t size) { return _write(fd, data, static_cast<unsigned>(size)); }
int FlushToDisk(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
#else
// O_EXCL makes the call fail with EEXIST when the name is taken, which CreateTemporary relies on;
// the process's umask narrows the 0666.
int CreateNew(const char* path) { return open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666); }
long WriteSome(int fd, const char* data, std::size_t size) { return static_cast<long>(write(fd, data, size)); }
int FlushToDisk(int fd) { return fsync(fd); }
int CloseFile(int fd) { return close(fd); }
#endif

// A stream buffer over a file descriptor that keeps the first error.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(int fd) : fd_(fd), buffer_(1 << 16) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    int error() const { return error_; }

protected:
    // Called when the 64 KiB buffer is full: it is emptied first, then c becomes the first
    // character of the next fill. An eof argument only drains, and not_eof turns it into a success
    // value.
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    // Loops because a write may take only part of the data: 100 bytes of which 60 are taken leave
    // 40 for the next round. An interrupted call is repeated, and a write of zero bytes counts as
    // a full disk, which also keeps the loop from spinning.
    bool Drain() {
        for (const char* at = pbase(); at < pptr();) {
            const long written = WriteSome(fd_, at, static_cast<std::size_t>(pptr() - at));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                if (error_ == 0) error_ = written < 0 ? errno : ENOSPC;
                return false;
            }
            at += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error(path + ": cannot be written: " + reason);
}

// ".name.XXXXXX.tmp" in the target's folder, created here and by no one else.
std::string CreateTemporary(const std::string& path, int& fd) {
    const std::filesystem::path target(path);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0;; ++attempt) {
        const std::string name = "." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp";
        const std::string temporary = (target.parent_path() / name).string();
        fd = CreateNew(temporary.c_str());
        if (fd >= 0) return temporary;
        // Only a taken name is worth another try; after 101 attempts, or at once for another
        // error, it gives up.
        if (errno != EEXIST || attempt == 100) Fail(path, std::strerror(errno));
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    int fd = -1;
    const std::string temporary = CreateTemporary(path, fd);
    int error = 0;
    {
        FileBuffer buffer(fd);
        std::ostream out(&buffer);
        try {
            write(out);
        } catch (...) {
            // Closed before the removal, since Windows does not delete a file that is open this
            // way.
            CloseFile(fd);
            std::remove(temporary.c_str());
            throw;
        }
        // FileBuffer does not drain when destroyed, so without this the last part of the text
        // would be lost.
        out.flush();
        // The buffer's own error number says more than the stream's state; EIO stands in when the
        // stream failed for another reason, such as the callback setting a fail bit.
        error = buffer.error() != 0 ? buffer.error() : (out ? 0 : EIO);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (error == 0 && FlushToDisk(fd) != 0) error = errno;
    // Closes even after an error, but a failure here does not replace an earlier one.
    if (CloseFile(fd) != 0 && error == 0) error = errno;
    std::error_code renamed;
    if (error == 0) std::filesystem::rename(temporary, path, renamed);
    if (error != 0 || renamed) {
        std::remove(temporary.c_str());
        Fail(path, error != 0 ? std::strerror(error) : renamed.message());
    }
}

}  // namespace lab
