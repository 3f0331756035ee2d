#include "uninstall/BatchDeleter_win.h"

#include "common/PlantedFault.h"

BatchDeleter::BatchDeleter()
    : go_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (go_ && done_) helper_.Reset(CreateThread(nullptr, 0, HelperMain, this, 0, nullptr));
}

BatchDeleter::~BatchDeleter() {
    if (!helper_) return;
    quit_ = true;
    SetEvent(go_.Get());
    WaitForSingleObject(helper_.Get(), INFINITE);
}

DWORD WINAPI BatchDeleter::HelperMain(void* self) {
    BatchDeleter& deleter = *static_cast<BatchDeleter*>(self);
    while (WaitForSingleObject(deleter.go_.Get(), INFINITE) == WAIT_OBJECT_0 && !deleter.quit_) {
        PlantedFault("batch-helper");
        deleter.DeleteEverySecond(1);
        SetEvent(deleter.done_.Get());
    }
    return 0;
}

void BatchDeleter::DeleteEverySecond(size_t first) {
    for (size_t k = first; k < count_; k += 2) {
        if (!files_[k].empty()) attempts_[k] = DeleteExact(files_[k], false);
    }
}

void BatchDeleter::Delete(const std::wstring* files, size_t count, DeleteAttempt* attempts) {
    files_ = files;
    count_ = count;
    attempts_ = attempts;
    const bool shared = helper_ && SetEvent(go_.Get());
    DeleteEverySecond(0);
    if (!shared) {
        DeleteEverySecond(1);
        return;
    }
    // Messages sent to this thread's windows get through meanwhile: a fault on the helper ends
    // in the last-resort report, which first hides the progress window by such a message.
    HANDLE done = done_.Get();
    DWORD woken;
    while ((woken = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE)) ==
           WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (woken != WAIT_OBJECT_0) WaitForSingleObject(done, INFINITE);
}
