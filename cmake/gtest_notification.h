// GoogleTest's internal Notification is built on std::mutex and
// std::condition_variable, which the win32 thread model of mingw-w64 lacks.
// This header is force-included wherever gtest is compiled or used, with
// GTEST_HAS_NOTIFICATION_ set, and supplies the class on a manual-reset event.
#pragma once
#ifdef __cplusplus
#include <windows.h>

namespace testing {
namespace internal {

class Notification {
public:
    Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() {
        if (event_)
            CloseHandle(event_);
    }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace internal
}  // namespace testing
#endif
