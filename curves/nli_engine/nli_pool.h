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
// subtrees and no sub-result is reused.
//
// The caller does not wait for a worker that the system holds up: when no
// subtree is left to take, it evaluates the ones still being evaluated
// elsewhere itself, and whichever thread finishes a subtree first publishes
// it (the other's result, the same bits, is dropped). A held-up worker thus
// costs the curve one subtree's time instead of however long the system keeps
// it waiting; a browser's main thread, which cannot sleep, would spin meanwhile.
// Such a worker may finish after its curve is done, so the pool keeps its own
// copy of each curve's input, and the next curve begins once it has finished.
//
// The recursion takes no lock and allocates nothing; a mutex and a condition
// variable only wake the threads for a curve. The threads start when the pool
// is made and are joined when it is destroyed.

#include <cstddef>
#include <cstdint>

#include "curves/nli_engine/nli_batch.h"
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
// machine of 15 processors, 14 and 16 gave the same). Set in
// curves/CMakeLists.txt, where the page's build reads it too.
constexpr unsigned kMaxThreads = ONDREL_NLI_MAX_THREADS;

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

    // While held, a worker that has taken a subtree waits before evaluating
    // it, as one the system does not run: for tests of the caller going on
    // without it. The next curve waits for that worker, so release it first.
    void HoldWorkers(bool held) { workersHeld_.store(held, std::memory_order_relaxed); }
    // Subtrees a worker had taken that the caller evaluated and published
    // first, since the pool was made.
    std::uint64_t subtreesTakenOver() const { return takenOver_; }

private:
    static constexpr std::uint32_t kTasks = 1u << kSplitDepth;

    struct Job {
        nli_batch::Isa isa;
        std::size_t sampleCount;
        std::uint32_t taskLevels;
    };

    // Where a subtree's result stands in the current curve.
    enum TaskState : std::uint8_t { kUnpublished, kPublishing, kPublished };

    void WorkerLoop();
    // Takes and runs subtrees until none is left, evaluating them into
    // `scratch`; returns the generation of the job it found exhausted.
    std::uint32_t RunTasks(Point2* scratch, bool worker);
    // Evaluates subtree `task` into `scratch` and publishes it unless another
    // thread has begun to; returns whether this call published it.
    bool EvaluateTask(std::uint32_t task, Point2* scratch);

    std::mutex evaluating_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::uint32_t generation_ = 0;
    // generation << 32 | task count << 16 | next task to take
    std::atomic<std::uint64_t> claim_{0};
    // Workers between looking for a subtree and having finished with it.
    std::atomic<std::uint32_t> busyWorkers_{0};
    std::atomic<bool> workersHeld_{false};
    std::uint64_t takenOver_ = 0;
    Job job_{};
    std::vector<Point2> controlPoints_;
    float params_[nli_batch::kMaxSamples] = {};
    std::atomic<std::uint8_t> states_[kTasks] = {};
    Point2 results_[kTasks][nli_batch::kMaxSamples];
    Point2 callerScratch_[nli_batch::kMaxSamples];
    std::vector<std::thread> workers_;
};

#endif  // ONDREL_NLI_POOL_THREADS

}  // namespace nli_pool
