// Deletes the files of a batch on two threads: the caller's and a helper kept for all the
// batches (under Wine a thread's start and end cost about 5 ms, as much as 20 deletions).
// Each deletion waits on the system several times (open, final path, delete disposition,
// close); with two in flight, one thread's wait is the other's work.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "common/Unique.h"
#include "uninstall/FinalPaths_win.h"

class BatchDeleter {
public:
    // Starts the helper; without one, every batch is deleted on the calling thread alone.
    BatchDeleter();
    // Ends the helper.
    ~BatchDeleter();
    BatchDeleter(const BatchDeleter&) = delete;
    BatchDeleter& operator=(const BatchDeleter&) = delete;

    // attempts[k] becomes DeleteExact(files[k], false) for each of the count files that is not
    // empty. Returns once all are done, so that nothing is deleted behind the caller's back.
    void Delete(const std::wstring* files, size_t count, DeleteAttempt* attempts);

private:
    static DWORD WINAPI HelperMain(void* self);
    // The batch's files first, first + 2, first + 4...
    void DeleteEverySecond(size_t first);

    UniqueHandle go_;    // set for the helper: a batch is ready, or quit_
    UniqueHandle done_;  // set by the helper: its half is done
    UniqueHandle helper_;
    // The batch: the helper's from go_ to done_, the caller's otherwise.
    const std::wstring* files_ = nullptr;
    size_t count_ = 0;
    DeleteAttempt* attempts_ = nullptr;
    bool quit_ = false;
};
