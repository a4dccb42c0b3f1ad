#include "curves/nli_engine/nli_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__unix__)
#include <pthread.h>
#include <signal.h>
#endif

#include "curves/blend.h"

namespace nli_pool {

#if !ONDREL_NLI_POOL_THREADS

void Evaluate(nli_batch::Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params,
              std::size_t sampleCount, Point2* out) {
    nli_batch::Evaluate(isa, controlPoints, count, params, sampleCount, out);
}

#else

namespace {

constexpr std::uint64_t Pack(std::uint32_t generation, std::uint32_t tasks, std::uint32_t next) {
    return static_cast<std::uint64_t>(generation) << 32 | static_cast<std::uint64_t>(tasks) << 16 | next;
}
constexpr std::uint32_t Generation(std::uint64_t claim) { return static_cast<std::uint32_t>(claim >> 32); }
constexpr std::uint32_t Tasks(std::uint64_t claim) { return static_cast<std::uint32_t>(claim >> 16) & 0xffffu; }
constexpr std::uint32_t Next(std::uint64_t claim) { return static_cast<std::uint32_t>(claim) & 0xffffu; }

// Subtree `task` of the cut: bit k (from the top) of its index says
// whether the path took the higher sub-range at depth k, so the range begins
// at the number of higher steps taken.
std::uint32_t FirstOfTask(std::uint32_t task) {
    std::uint32_t first = 0;
    for (; task != 0; task &= task - 1) {
        ++first;
    }
    return first;
}

}  // namespace

unsigned DefaultThreadCount() {
    unsigned count = std::thread::hardware_concurrency();
#if defined(__linux__)
    // The processors this process may use (taskset, a container's CPU set),
    // which hardware_concurrency does not see.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        count = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    return std::clamp(count, 1u, kMaxThreads);
}

Pool::Pool(unsigned threads) {
    threads = std::min(threads, kMaxThreads);
#if defined(__unix__)
    // The workers start with every signal blocked, so that a signal sent to
    // the process still reaches the program's own thread, as without them.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
#endif
    for (unsigned i = 1; i < threads; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
    }
#if defined(__unix__)
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
#endif
}

Pool::~Pool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void Pool::WorkerLoop() {
    Point2 scratch[nli_batch::kMaxSamples];
    std::uint32_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || Generation(claim_.load(std::memory_order_acquire)) != seen; });
            if (stop_) {
                return;
            }
        }
        seen = RunTasks(scratch, true);
    }
}

std::uint32_t Pool::RunTasks(Point2* scratch, bool worker) {
    if (worker) {
        // Counted before the claim is read, so that the next curve cannot
        // begin between this worker taking a subtree and evaluating it.
        busyWorkers_.fetch_add(1, std::memory_order_seq_cst);
    }
    std::uint64_t claim = claim_.load(std::memory_order_acquire);
    while (Next(claim) < Tasks(claim)) {
        if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            continue;
        }
        while (worker && workersHeld_.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
        EvaluateTask(Next(claim), scratch);
        claim = claim_.load(std::memory_order_acquire);
    }
    if (worker) {
        busyWorkers_.fetch_sub(1, std::memory_order_release);
    }
    return Generation(claim);
}

bool Pool::EvaluateTask(std::uint32_t task, Point2* scratch) {
    nli_batch::EvaluateRange(job_.isa, controlPoints_.data(), FirstOfTask(task), job_.taskLevels, params_,
                             job_.sampleCount, scratch);
    std::uint8_t unpublished = kUnpublished;
    if (!states_[task].compare_exchange_strong(unpublished, kPublishing, std::memory_order_acquire)) {
        return false;
    }
    std::copy(scratch, scratch + job_.sampleCount, results_[task]);
    states_[task].store(kPublished, std::memory_order_release);
    return true;
}

void Pool::Evaluate(nli_batch::Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params,
                    std::size_t sampleCount, Point2* out) {
    const std::uint32_t levels = count - 1;
    if (workers_.empty() || levels < kMinSpreadLevels) {
        return nli_batch::Evaluate(isa, controlPoints, count, params, sampleCount, out);
    }
    const std::lock_guard<std::mutex> evaluating(evaluating_);
    // A worker held up in the previous curve may still be evaluating its
    // subtree from the pool's copy of that curve.
    while (busyWorkers_.load(std::memory_order_acquire) != 0) {
        std::this_thread::yield();
    }
    controlPoints_.assign(controlPoints, controlPoints + count);
    std::copy(params, params + sampleCount, params_);
    job_ = {isa, sampleCount, levels - kSplitDepth};
    for (std::atomic<std::uint8_t>& state : states_) {
        state.store(kUnpublished, std::memory_order_relaxed);
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        claim_.store(Pack(generation_, kTasks, 0), std::memory_order_release);
    }
    wake_.notify_all();
    RunTasks(callerScratch_, false);
    // Every subtree is taken; those not yet published are still being
    // evaluated by a worker, and are evaluated here as well.
    for (std::uint32_t task = 0; task < kTasks; ++task) {
        if (states_[task].load(std::memory_order_acquire) == kUnpublished && EvaluateTask(task, callerScratch_)) {
            ++takenOver_;
        }
        // Another thread's copy into the results takes a moment.
        while (states_[task].load(std::memory_order_acquire) != kPublished) {
            std::this_thread::yield();
        }
    }
    // Up the tree: node j of a level is the blend of its lower child 2j and
    // its higher child 2j + 1, in place since j ≤ 2j.
    for (std::uint32_t width = kTasks / 2; width >= 1; width /= 2) {
        for (std::uint32_t j = 0; j < width; ++j) {
            for (std::size_t s = 0; s < sampleCount; ++s) {
                results_[j][s] = Blend(results_[2 * j][s], results_[2 * j + 1][s], params[s]);
            }
        }
    }
    std::copy(results_[0], results_[0] + sampleCount, out);
}

void Evaluate(nli_batch::Isa isa, const Point2* controlPoints, std::uint32_t count, const float* params,
              std::size_t sampleCount, Point2* out) {
    static const unsigned threads = DefaultThreadCount();
    if (threads < 2 || count - 1 < kMinSpreadLevels) {
        return nli_batch::Evaluate(isa, controlPoints, count, params, sampleCount, out);
    }
    static Pool pool(threads);
    pool.Evaluate(isa, controlPoints, count, params, sampleCount, out);
}

#endif  // ONDREL_NLI_POOL_THREADS

}  // namespace nli_pool
