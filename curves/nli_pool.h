#pragma once

// A small pool of threads over which ComputeNLI spreads the recursion of a
// large curve. It is an implementation detail of ComputeNLI and nothing else:
// the program's structure stays one thread (the frame loop calls Recompute and
// waits for its result as before), and the pool's only visible effect is time.
//
// The recursion tree of NLIPoint(0, n − 1) is cut at a fixed depth d into 2^d
// subtrees, each a range NLIPoint(first, first + n − 1 − d) evaluated whole by
// the batch kernel, exactly as the one-thread walk evaluates it. The threads
// take subtrees by an atomic counter; once all are done, the calling thread
// blends them back up the tree, lower before higher, with the same blend as
// the kernel, so the points are the same to the bit. Nothing is shared between
// subtrees and no sub-result is reused: the work is the same as on one thread.
// The recursion takes no lock and allocates nothing; a mutex and condition
// variables only wake the threads for a curve and tell its caller that all
// subtrees are done. The threads start when the pool is made and are joined
// when it is destroyed.

#include <cstddef>
#include <cstdint>

#include "curves/nli_batch.h"
#include "curves/point.h"

// Whether this build can start threads at all: not a WebAssembly build
// without pthreads, nor one against a C++ library without thread support
// (MinGW-w64's win32 thread model). Without, every curve is evaluated on the
// calling thread.
#if (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)) || \
    (defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS))
#define ONDREL_NLI_POOL_THREADS 0
#else
#define ONDREL_NLI_POOL_THREADS 1
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace nli_pool {

// nli_batch::Evaluate through a pool of DefaultThreadCount() threads, made on
// the first curve large enough to use it and joined at the end of the
// process; a smaller curve, a machine of one processor or a build without
// threads is evaluated on the calling thread.
void Evaluate(nli_batch::Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params,
              std::size_t sampleCount, Point2* out);

#if ONDREL_NLI_POOL_THREADS

// Curves of fewer levels (control points − 1) are evaluated on the calling
// thread: below, waking the pool (some 30 µs) costs more than it saves.
constexpr std::uint32_t kMinSpreadLevels = 14;
// The cut: 2^7 subtrees spread evenly enough over any thread count up to the
// cap, each still worth a claim.
constexpr std::uint32_t kSplitDepth = 7;
static_assert(kSplitDepth < kMinSpreadLevels);
// More threads than this stopped making the largest curve faster (on a
// machine of 15 processors, 14 and 16 gave the same).
constexpr unsigned kMaxThreads = 16;

// The processors this process may run on, capped at kMaxThreads.
unsigned DefaultThreadCount();

class Pool {
public:
    // `threads` (at most kMaxThreads) take part in each evaluation: the
    // caller and threads − 1 workers, started here. 0 and 1 start none.
    explicit Pool(unsigned threads);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // As nli_batch::Evaluate, to the bit. One caller at a time.
    void Evaluate(nli_batch::Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params,
                  std::size_t sampleCount, Point2* out);

    std::size_t workerCount() const { return workers_.size(); }

private:
    struct Job {
        nli_batch::Isa isa;
        const Point2* controlPoints;
        const float* params;
        std::size_t sampleCount;
        std::uint32_t taskLevels;
    };

    void WorkerLoop();
    // Takes and runs subtrees until none is left; returns the generation of
    // the job it found exhausted.
    std::uint32_t RunTasks();

    std::mutex evaluating_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool stop_ = false;
    std::uint32_t generation_ = 0;
    // generation << 32 | task count << 16 | next task to take
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<std::uint32_t> finished_{0};
    Job job_{};
    Point2 results_[std::size_t{1} << kSplitDepth][nli_batch::kMaxSamples];
    std::vector<std::thread> workers_;
};

#endif  // ONDREL_NLI_POOL_THREADS

}  // namespace nli_pool
