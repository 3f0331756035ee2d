#include "uninstall/BatchDeleter_win.h"

#include "common/PlantedFault.h"

BatchDeleter::BatchDeleter()
    : go_(CreateSemaphoreW(nullptr, 0, kHelpers, nullptr)),
      done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (!go_ || !done_) return;
    // The helpers end on their own (quit_); only done_ tells when.
    while (started_ < kHelpers) {
        const HANDLE helper = CreateThread(nullptr, 0, HelperMain, this, 0, nullptr);
        if (!helper) break;
        CloseHandle(helper);
        ++started_;
    }
}

BatchDeleter::~BatchDeleter() {
    quit_ = true;
    if (WakeHelpers()) WaitForHelpers();
}

DWORD WINAPI BatchDeleter::HelperMain(void* self) {
    BatchDeleter& deleter = *static_cast<BatchDeleter*>(self);
    for (;;) {
        WaitForSingleObject(deleter.go_.Get(), INFINITE);
        // Read before the count is given back: once all are, the deleter may be gone.
        const bool quit = deleter.quit_;
        if (!quit) {
            PlantedFault("batch-helper");
            deleter.DeleteWhatIsLeft();
        }
        if (InterlockedDecrement(&deleter.unfinished_) == 0) SetEvent(deleter.done_.Get());
        if (quit) return 0;
    }
}

void BatchDeleter::DeleteWhatIsLeft() {
    for (size_t k; (k = static_cast<size_t>(InterlockedIncrement(&taken_)) - 1) < count_;) {
        if (!files_[k].empty()) attempts_[k] = DeleteExact(files_[k], false);
    }
}

bool BatchDeleter::WakeHelpers() {
    unfinished_ = started_;
    return started_ != 0 && ReleaseSemaphore(go_.Get(), started_, nullptr);
}

void BatchDeleter::WaitForHelpers() {
    // Messages sent to this thread's windows get through meanwhile: a fault on a helper ends
    // in the last-resort report, which first hides the progress window by such a message.
    HANDLE done = done_.Get();
    DWORD signalled;
    while ((signalled = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE)) ==
           WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (signalled != WAIT_OBJECT_0) WaitForSingleObject(done, INFINITE);
}

void BatchDeleter::Start(const std::wstring* files, size_t count, DeleteAttempt* attempts) {
    files_ = files;
    count_ = count;
    attempts_ = attempts;
    taken_ = 0;
    woken_ = WakeHelpers();
}

void BatchDeleter::Finish() {
    // Without helpers, or with none woken, this thread deletes the whole batch.
    DeleteWhatIsLeft();
    if (woken_) WaitForHelpers();
}
