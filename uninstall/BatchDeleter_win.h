// Deletes the files of a batch on several threads: the caller's and helpers kept for all the
// batches (under Wine a thread's start and end cost about 5 ms, as much as 20 deletions).
// Each deletion waits on the system several times (open, final path, delete disposition,
// close); with four in flight, one thread's wait is the others' work, and under Wine the
// server, which serves every thread in turn, is kept busy. Each thread takes the batch's next
// file until none is left, so a slow file holds up only the thread that has it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "common/Unique.h"
#include "uninstall/FinalPaths_win.h"

class BatchDeleter {
public:
    // Starts the helpers it can; without any, every batch is deleted on the calling thread.
    BatchDeleter();
    // Ends the helpers.
    ~BatchDeleter();
    BatchDeleter(const BatchDeleter&) = delete;
    BatchDeleter& operator=(const BatchDeleter&) = delete;

    // attempts[k] becomes DeleteExact(files[k], false) for each of the count files that is not
    // empty. Returns once all are done, so that nothing is deleted behind the caller's back.
    void Delete(const std::wstring* files, size_t count, DeleteAttempt* attempts);

private:
    static constexpr LONG kHelpers = 3;

    static DWORD WINAPI HelperMain(void* self);
    // Deletes the batch's next file until none is left.
    void DeleteWhatIsLeft();
    // Gives each helper a count of go_, deletes what is left and waits until all helpers have
    // said they are done with their count.
    void DeleteWithHelpers();

    UniqueHandle go_;    // a count for each helper: a batch to help with, or quit_
    UniqueHandle done_;  // set once the helpers are all done with their counts
    LONG started_ = 0;
    // The batch: the helpers' from go_ to done_, the caller's otherwise.
    const std::wstring* files_ = nullptr;
    size_t count_ = 0;
    DeleteAttempt* attempts_ = nullptr;
    volatile LONG taken_ = 0;       // the batch's files taken by a thread
    volatile LONG unfinished_ = 0;  // the helpers not yet done with their count
    bool quit_ = false;
};
