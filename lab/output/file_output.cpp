#include "lab/output/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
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

// The longest file name a folder takes (NAME_MAX on Linux and in NTFS).
constexpr std::size_t kNameLimit = 255;

#if defined(_WIN32)
int CreateNew(const char* path) { return _open(path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE); }
long WriteSome(int fd, const char* data, std::size_t size) { return _write(fd, data, static_cast<unsigned>(size)); }
int FlushToDisk(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
#else
int CreateNew(const char* path) { return open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666); }
long WriteSome(int fd, const char* data, std::size_t size) { return static_cast<long>(write(fd, data, size)); }
int FlushToDisk(int fd) { return fsync(fd); }
int CloseFile(int fd) { return close(fd); }
#endif

// What the path names once its symbolic links are followed: the file to
// replace, in its own folder, so that the link stays a link.
std::filesystem::path FollowLinks(const std::string& path) {
    std::filesystem::path target(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error)) return target;
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error) return target;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

// A stream buffer over a file descriptor that keeps the first error.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(int fd) : fd_(fd), buffer_(1 << 16) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    int error() const { return error_; }

protected:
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

// The name cut to at most `bytes`, at a character's boundary in UTF-8.
std::string CutName(const std::string& name, std::size_t bytes) {
    if (name.size() <= bytes) return name;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// ".name.NNNNNN.tmp" in the target's folder, created here and by no one
// else; the name is shortened so that the temporary's fits the limit.
std::string CreateTemporary(const std::string& path, const std::filesystem::path& target, int& fd) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string stem = CutName(target.filename().string(), kNameLimit - std::string(".." "123456" ".tmp").size());
    for (int attempt = 0;; ++attempt) {
        char number[8];
        std::snprintf(number, sizeof number, "%06u", static_cast<unsigned>(random() % 1000000));
        const std::string name = "." + stem + "." + number + ".tmp";
        const std::string temporary = (target.parent_path() / name).string();
        fd = CreateNew(temporary.c_str());
        if (fd >= 0) return temporary;
        if (errno != EEXIST || attempt == 100) Fail(path, std::strerror(errno));
    }
}

// Writes through the open file: the error that writing met, 0 for none. A
// throwing `write` closes the file and passes the exception on.
int WriteThrough(int fd, const std::function<void(std::ostream&)>& write) {
    FileBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
        write(out);
    } catch (...) {
        CloseFile(fd);
        throw;
    }
    out.flush();
    return buffer.error() != 0 ? buffer.error() : (out ? 0 : EIO);
}

// Standard output, or a file that is not a regular one (a device, a FIFO, a
// terminal): written in place, never replaced.
void WriteInPlace(const std::string& path, const std::function<void(std::ostream&)>& write) {
    if (path == "-") {
        write(std::cout);
        std::cout.flush();
        if (!std::cout) Fail("standard output", std::strerror(errno != 0 ? errno : EIO));
        return;
    }
#if defined(_WIN32)
    const int fd = _open(path.c_str(), _O_WRONLY | _O_BINARY);
#else
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
#endif
    if (fd < 0) Fail(path, std::strerror(errno));
    int error = WriteThrough(fd, write);
    if (CloseFile(fd) != 0 && error == 0) error = errno;
    if (error != 0) Fail(path, std::strerror(error));
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    if (path == "-") return WriteInPlace(path, write);
    const std::filesystem::path target = FollowLinks(path);
#if !defined(_WIN32)
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(path, write);
#endif
    int fd = -1;
    const std::string temporary = CreateTemporary(path, target, fd);
#if !defined(_WIN32)
    // The replacement keeps the old file's permissions (and owner, where
    // the system lets it).
    if (exists) {
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) errno = 0;
        if (fchmod(fd, existing.st_mode & 07777) != 0) errno = 0;
    }
#endif
    int error = 0;
    try {
        error = WriteThrough(fd, write);
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    if (error == 0 && FlushToDisk(fd) != 0) error = errno;
    if (CloseFile(fd) != 0 && error == 0) error = errno;
    std::error_code renamed;
    if (error == 0) std::filesystem::rename(temporary, target, renamed);
    if (error != 0 || renamed) {
        std::remove(temporary.c_str());
        Fail(path, error != 0 ? std::strerror(error) : renamed.message());
    }
}

}  // namespace lab
