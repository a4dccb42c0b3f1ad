// KERNEL32's threads, critical sections and condition variables, as the
// program's output writer uses them.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

namespace {

// A routine that runs until it is let go, then records its parameter.
struct Held {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;
    bool letGo = false;
    std::atomic<int> seen{0};
};

DWORD WINAPI RunUntilLetGo(LPVOID parameter) {
    auto& held = *static_cast<Held*>(parameter);
    EnterCriticalSection(&held.lock);
    while (!held.letGo) SleepConditionVariableCS(&held.changed, &held.lock, INFINITE);
    LeaveCriticalSection(&held.lock);
    held.seen = 7;
    return 0;
}

class ThreadsTest : public testing::Test {
protected:
    void SetUp() override {
        InitializeCriticalSection(&held_.lock);
        InitializeConditionVariable(&held_.changed);
    }
    void TearDown() override { DeleteCriticalSection(&held_.lock); }

    void LetGo() {
        EnterCriticalSection(&held_.lock);
        held_.letGo = true;
        WakeAllConditionVariable(&held_.changed);
        LeaveCriticalSection(&held_.lock);
    }

    Held held_;
};

// A thread's handle is signalled when its routine returns; a closed handle is
// no handle any more.
TEST_F(ThreadsTest, AThreadsHandleIsSignalledOnceItsRoutineReturned) {
    const HANDLE thread = CreateThread(nullptr, 0, RunUntilLetGo, &held_, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    LetGo();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(held_.seen, 7);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));

    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(thread));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Closing the handle of a running thread leaves the thread running.
TEST_F(ThreadsTest, AThreadRunsOnAfterItsHandleIsClosed) {
    const HANDLE thread = CreateThread(nullptr, 0, RunUntilLetGo, &held_, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    LetGo();
    while (held_.seen != 7) Sleep(1);
}

// A sleep with a timeout that nothing wakes fails with ERROR_TIMEOUT, holding
// the section again.
TEST_F(ThreadsTest, AConditionVariableSleepTimesOutWithTheSectionEntered) {
    EnterCriticalSection(&held_.lock);
    SetLastError(0);
    EXPECT_FALSE(SleepConditionVariableCS(&held_.changed, &held_.lock, 30));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    LeaveCriticalSection(&held_.lock);
}

}  // namespace
