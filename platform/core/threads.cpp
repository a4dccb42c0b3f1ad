// KERNEL32: threads, critical sections and condition variables, over the C++
// library's threads. The last error is the layer's one, so only the thread
// that runs the windows reads it: the others call nothing here that fails.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A thread and whether it has returned; shared by its handle and the thread
// itself, since either may be done with it first.
struct ThreadObject {
    std::mutex mutex;
    std::condition_variable ended;
    bool returned = false;
    std::thread thread;
};

struct Handles {
    std::mutex mutex;
    std::map<HANDLE, std::shared_ptr<ThreadObject>> threads;
};

Handles& TheHandles() {
    static Handles handles;
    return handles;
}

std::shared_ptr<ThreadObject> FindThread(HANDLE handle) {
    Handles& handles = TheHandles();
    const std::lock_guard<std::mutex> lock(handles.mutex);
    const auto found = handles.threads.find(handle);
    return found != handles.threads.end() ? found->second : nullptr;
}

// Every condition variable's sleepers wait here: a Win32 condition variable
// needs no clean-up, so nothing may be made for one. A wake reaches all
// sleepers, of every variable; Win32's sleepers may wake without cause too.
std::condition_variable_any& Sleepers() {
    static std::condition_variable_any sleepers;
    return sleepers;
}

std::recursive_mutex& LockOf(LPCRITICAL_SECTION section) { return *static_cast<std::recursive_mutex*>(section->lock); }

}  // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                           LPDWORD threadId) {
    auto object = std::make_shared<ThreadObject>();
    const HANDLE handle = object.get();
    {
        Handles& handles = TheHandles();
        const std::lock_guard<std::mutex> lock(handles.mutex);
        handles.threads[handle] = object;
    }
    const std::lock_guard<std::mutex> starting(object->mutex);
    object->thread = std::thread([object, start, parameter] {
        start(parameter);
        const std::lock_guard<std::mutex> lock(object->mutex);
        object->returned = true;
        object->ended.notify_all();
    });
    if (threadId != nullptr) *threadId = 0;
    return handle;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const std::shared_ptr<ThreadObject> object = FindThread(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> lock(object->mutex);
    const auto returned = [&] { return object->returned; };
    if (milliseconds == INFINITE) {
        object->ended.wait(lock, returned);
        return WAIT_OBJECT_0;
    }
    return object->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), returned) ? WAIT_OBJECT_0
                                                                                           : WAIT_TIMEOUT;
}

// A thread runs on after its handle is closed, as on Win32.
BOOL WINAPI CloseHandle(HANDLE handle) {
    std::shared_ptr<ThreadObject> object;
    {
        Handles& handles = TheHandles();
        const std::lock_guard<std::mutex> lock(handles.mutex);
        const auto found = handles.threads.find(handle);
        if (found != handles.threads.end()) {
            object = found->second;
            handles.threads.erase(found);
        }
    }
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const std::lock_guard<std::mutex> lock(object->mutex);
    if (object->returned) {
        object->thread.join();
    } else {
        object->thread.detach();
    }
    return TRUE;
}

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) { section->lock = new std::recursive_mutex; }

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).lock(); }

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).unlock(); }

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete &LockOf(section);
    section->lock = nullptr;
}

void WINAPI InitializeConditionVariable(PCONDITION_VARIABLE variable) { variable->Ptr = nullptr; }

// The section is entered once by the caller, as Win32 asks; it is left while
// the caller sleeps and entered again before it returns.
BOOL WINAPI SleepConditionVariableCS(PCONDITION_VARIABLE, LPCRITICAL_SECTION section, DWORD milliseconds) {
    std::unique_lock<std::recursive_mutex> lock(LockOf(section), std::adopt_lock);
    bool woken = true;
    if (milliseconds == INFINITE) {
        Sleepers().wait(lock);
    } else {
        woken = Sleepers().wait_for(lock, std::chrono::milliseconds(milliseconds)) == std::cv_status::no_timeout;
    }
    lock.release();
    if (woken) return TRUE;
    SetLastError(ERROR_TIMEOUT);
    return FALSE;
}

void WINAPI WakeAllConditionVariable(PCONDITION_VARIABLE) { Sleepers().notify_all(); }
