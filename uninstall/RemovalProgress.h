// What the progress window shows while the uninstaller removes: the step under way and a bar by
// items over the whole removal.
#pragma once

#include <cstddef>
#include <string_view>

#include "uninstall/RemovalPlan.h"

// The steps of the removal, in their order.
enum class RemovalStep { Files, RegistryValues, Shortcuts, DataFolder, InstallFolder, Entry };

// The status line of a step, in Russian.
std::u16string_view StatusText(RemovalStep step);

// The items a removal goes through: every file, registry value and shortcut of the plan, each
// whole folder as one until its contents are listed, and the uninstall entry.
size_t RemovalItems(const RemovalPlan& plan, size_t registryValues);

// The bar's position. A folder removed with everything in it adds its contents to the total
// only once they are listed, so the share done may fall back: the bar then waits for it
// instead of going back.
class ProgressCount {
public:
    static constexpr int kRange = 1000;

    explicit ProgressCount(size_t total) : total_(total) {}
    void Add(size_t items) { total_ += items; }
    void Advance() { ++done_; }
    // From 0 to kRange; never less than the last one given.
    int Position();

private:
    size_t total_;
    size_t done_ = 0;
    int shown_ = 0;
};
