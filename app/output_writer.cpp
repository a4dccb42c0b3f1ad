#include "app/output_writer.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

namespace {

// The most one read from the pipe takes, and so one write hands the output:
// the reader's progress shows at least this often.
constexpr unsigned kChunkBytes = 4096;
constexpr unsigned kPipeBytes = 65536;

// What may wait for a reader that takes nothing: a few seconds of key D held,
// far more than any reader that reads at all falls behind. Beyond it whole
// lines are dropped, so the program's memory stays bounded.
constexpr std::size_t kMostWaitingBytes = std::size_t{32} << 20;

// A write that fails loses its bytes and no others, as a printf that fails does.
void WriteWhole(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int n = _write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

// What the program prints comes out of the pipe, where the pump takes it at
// once into `pending`, a chunk at a time; the writer hands the chunks to the
// standard output as the reader takes them. Neither waits on the other, and
// the program waits on neither.
struct OutputQueue {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;
    int pipeRead = -1;
    int output = -1;  // the standard output as the program was given it
    std::deque<std::string> pending;
    std::size_t pendingBytes = 0;
    bool lineBegun = false;          // `pending` ends inside a line: the rest of it is taken too
    bool dropping = false;           // inside a line being dropped
    unsigned long long dropped = 0;  // lines dropped
    bool printingEnded = false;  // the pipe's write end is closed: nothing more comes
    bool written = false;        // the writer is done with `pending`
    bool abandoned = false;      // the program ends without the rest; the writer then frees this
    unsigned long chunksWritten = 0;
};

namespace {

// Queues what the pump read, or the whole lines of it beyond the bound.
void Take(OutputQueue& queue, const char* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        const char* newline = static_cast<const char*>(std::memchr(bytes + at, '\n', size - at));
        const std::size_t lineEnd = newline != nullptr ? static_cast<std::size_t>(newline - bytes) + 1 : size;
        if (!queue.dropping && (queue.lineBegun || queue.pendingBytes + (lineEnd - at) <= kMostWaitingBytes)) {
            if (queue.pending.empty() || queue.pending.back().size() + (lineEnd - at) > kChunkBytes)
                queue.pending.emplace_back();
            queue.pending.back().append(bytes + at, lineEnd - at);
            queue.pendingBytes += lineEnd - at;
        } else {
            queue.dropping = newline == nullptr;
            if (newline != nullptr) ++queue.dropped;
        }
        queue.lineBegun = !queue.dropping && newline == nullptr;
        at = lineEnd;
    }
}

DWORD WINAPI Pump(LPVOID parameter) {
    auto& queue = *static_cast<OutputQueue*>(parameter);
    char buffer[kChunkBytes];
    for (;;) {
        const int n = _read(queue.pipeRead, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        EnterCriticalSection(&queue.lock);
        if (n > 0) Take(queue, buffer, static_cast<std::size_t>(n));
        else queue.printingEnded = true;
        WakeAllConditionVariable(&queue.changed);
        LeaveCriticalSection(&queue.lock);
        if (n <= 0) return 0;
    }
}

DWORD WINAPI Write(LPVOID parameter) {
    auto* queue = static_cast<OutputQueue*>(parameter);
    EnterCriticalSection(&queue->lock);
    for (;;) {
        while (queue->pending.empty() && !queue->printingEnded)
            SleepConditionVariableCS(&queue->changed, &queue->lock, INFINITE);
        if (queue->pending.empty() || queue->abandoned) break;
        // Lines that waited go out together, a chunk at most.
        std::string chunk = std::move(queue->pending.front());
        queue->pending.pop_front();
        while (!queue->pending.empty() && chunk.size() + queue->pending.front().size() <= kChunkBytes) {
            chunk += queue->pending.front();
            queue->pending.pop_front();
        }
        queue->pendingBytes -= chunk.size();
        LeaveCriticalSection(&queue->lock);
        WriteWhole(queue->output, chunk);
        EnterCriticalSection(&queue->lock);
        ++queue->chunksWritten;
        WakeAllConditionVariable(&queue->changed);
    }
    queue->written = true;
    const bool abandoned = queue->abandoned;
    WakeAllConditionVariable(&queue->changed);
    LeaveCriticalSection(&queue->lock);
    if (abandoned) {
        _close(queue->output);
        DeleteCriticalSection(&queue->lock);
        delete queue;
    }
    return 0;
}

}  // namespace

OutputWriter::OutputWriter() {
    standardOutput_ = _fileno(stdout);
    if (standardOutput_ < 0) return;
    int fds[2];
    if (_pipe(fds, kPipeBytes, _O_BINARY) != 0) return;
    const int output = _dup(standardOutput_);
    if (output < 0) {
        _close(fds[0]);
        _close(fds[1]);
        return;
    }
    queue_ = new OutputQueue;
    InitializeCriticalSection(&queue_->lock);
    InitializeConditionVariable(&queue_->changed);
    queue_->pipeRead = fds[0];
    queue_->output = output;
    writer_ = CreateThread(nullptr, 0, Write, queue_, 0, nullptr);
    if (writer_ != nullptr) pump_ = CreateThread(nullptr, 0, Pump, queue_, 0, nullptr);
    if (pump_ != nullptr) {
        std::fflush(stdout);
        redirected_ = _dup2(fds[1], standardOutput_) == 0;
    }
    // The standard output holds the pipe's write end now; where it does not,
    // the pump sees the pipe's end at once and the lines go straight out.
    _close(fds[1]);
    if (!redirected_) Finish();
}

OutputWriter::~OutputWriter() {
    if (queue_ != nullptr) Finish();
}

void OutputWriter::Finish() {
    OutputQueue& queue = *queue_;
    if (redirected_) {
        std::fflush(stdout);
        // Closes the pipe's last write end; what is printed from here on goes straight out.
        _dup2(queue.output, standardOutput_);
        redirected_ = false;
    }
    if (pump_ != nullptr) {
        WaitForSingleObject(pump_, INFINITE);
        CloseHandle(pump_);
        pump_ = nullptr;
    } else {
        EnterCriticalSection(&queue.lock);
        queue.printingEnded = true;
        WakeAllConditionVariable(&queue.changed);
        LeaveCriticalSection(&queue.lock);
    }
    _close(queue.pipeRead);

    // The patience counts from the last chunk the reader took, or from here.
    EnterCriticalSection(&queue.lock);
    unsigned long chunksSeen = queue.chunksWritten;
    DWORD idleSince = GetTickCount();
    while (writer_ != nullptr && !queue.written) {
        if (queue.chunksWritten != chunksSeen) {
            chunksSeen = queue.chunksWritten;
            idleSince = GetTickCount();
        }
        const DWORD idle = GetTickCount() - idleSince;
        if (idle >= kReaderPatienceMilliseconds) break;
        SleepConditionVariableCS(&queue.changed, &queue.lock, kReaderPatienceMilliseconds - idle);
    }
    const bool written = writer_ == nullptr || queue.written;
    queue.abandoned = !written;
    const unsigned long long dropped = queue.dropped;
    LeaveCriticalSection(&queue.lock);
    if (dropped > 0) {
        const std::string said = "ondrel: " + std::to_string(dropped) +
                                 " lines of standard output were dropped: its reader fell " +
                                 std::to_string(kMostWaitingBytes >> 20) + " MiB behind\n";
        std::fputs(said.c_str(), stderr);
    }

    if (writer_ != nullptr) {
        if (written) WaitForSingleObject(writer_, INFINITE);
        CloseHandle(writer_);
        writer_ = nullptr;
    }
    if (written) {
        _close(queue.output);
        DeleteCriticalSection(&queue.lock);
        delete queue_;
    }
    queue_ = nullptr;
}
