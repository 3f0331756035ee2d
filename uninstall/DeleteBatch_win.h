// Deletes the files of a batch on two threads: the caller's and one started for the batch.
// Each deletion waits on the system several times (open, final path, delete disposition,
// close); with two in flight, one thread's wait is the other's work. Under Wine this took a
// removal of 20,000 files from about 1.5 to 1.15 times its installation.
#pragma once

#include <cstddef>
#include <string>

#include "uninstall/FinalPaths_win.h"

// attempts[k] becomes DeleteExact(files[k], false) for each of the count files that is not
// empty. Returns once all are done, so that nothing is deleted behind the caller's back after;
// when no thread can be started, the caller's thread deletes them all.
void DeleteBatch(const std::wstring* files, size_t count, DeleteAttempt* attempts);
