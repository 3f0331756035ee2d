// Deletes the files of a batch on several threads: the caller's and helpers kept for all the
// batches (under Wine a thread's start and end cost about 5 ms, as much as 20 deletions).
// Each deletion waits on the system several times (open, final path, delete disposition,
// close); with four in flight, one thread's wait is the others' work, and under Wine the
// server, which serves every thread in turn, is kept busy. Each thread takes the batch's next
// file until none is left, so a slow file holds up only the thread that has it. Between Start
// and Finish the helpers work alone and the caller is free for other work.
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

    // Sets the helpers to the batch: attempts[k] becomes DeleteExact(files[k], false) for each
    // of the count files that is not empty. Finish comes before the next Start.
    void Start(const std::wstring* files, size_t count, DeleteAttempt* attempts);
    // Deletes on this thread what the helpers have not taken, and returns once all are done,
    // so that nothing is deleted behind the caller's back.
    void Finish();

private:
    static constexpr LONG kHelpers = 3;

    static DWORD WINAPI HelperMain(void* self);
    // Deletes the batch's next file until none is left.
    void DeleteWhatIsLeft();
    // Gives each helper a count of go_; false when none could be woken.
    bool WakeHelpers();
    // Waits until all helpers have said they are done with their count.
    void WaitForHelpers();

    UniqueHandle go_;    // a count for each helper: a batch to help with, or quit_
    UniqueHandle done_;  // set once the helpers are all done with their counts
    LONG started_ = 0;
    // The batch: the helpers' from go_ to done_, the caller's otherwise.
    const std::wstring* files_ = nullptr;
    size_t count_ = 0;
    DeleteAttempt* attempts_ = nullptr;
    volatile LONG taken_ = 0;       // the batch's files taken by a thread
    volatile LONG unfinished_ = 0;  // the helpers not yet done with their count
    bool woken_ = false;            // whether the helpers work on the batch
    bool quit_ = false;
};
