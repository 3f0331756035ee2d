#include "uninstall/DeleteBatch_win.h"

#include "common/Unique.h"

namespace {

struct Batch {
    const std::wstring* Files;
    size_t Count;
    DeleteAttempt* Attempts;
};

// The batch's files first, first + 2, first + 4...
void DeleteEverySecond(const Batch& batch, size_t first) {
    for (size_t k = first; k < batch.Count; k += 2) {
        if (!batch.Files[k].empty()) batch.Attempts[k] = DeleteExact(batch.Files[k], false);
    }
}

DWORD WINAPI DeleteTheOddOnes(void* batch) {
    DeleteEverySecond(*static_cast<const Batch*>(batch), 1);
    return 0;
}

}  // namespace

void DeleteBatch(const std::wstring* files, size_t count, DeleteAttempt* attempts) {
    Batch batch{files, count, attempts};
    // A thread a batch: under Wine its start and end cost about as much as one deletion.
    UniqueHandle helper(count > 1 ? CreateThread(nullptr, 0, DeleteTheOddOnes, &batch, 0, nullptr)
                                  : nullptr);
    DeleteEverySecond(batch, 0);
    if (helper) {
        WaitForSingleObject(helper.Get(), INFINITE);
    } else {
        DeleteEverySecond(batch, 1);
    }
}
