#include "uninstall/BatchDeleter_win.h"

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
    if (helper_ && count > 1 && SetEvent(go_.Get())) {
        DeleteEverySecond(0);
        WaitForSingleObject(done_.Get(), INFINITE);
    } else {
        DeleteEverySecond(0);
        DeleteEverySecond(1);
    }
}
