#include "uninstall/RemovalProgress.h"

std::u16string_view StatusText(RemovalStep step) {
    switch (step) {
        case RemovalStep::Files:
            return u"Удаление файлов...";
        case RemovalStep::RegistryValues:
            return u"Удаление записей реестра...";
        case RemovalStep::Shortcuts:
            return u"Удаление ярлыков...";
        case RemovalStep::DataFolder:
            return u"Удаление папки данных...";
        case RemovalStep::InstallFolder:
            return u"Удаление папки программы...";
        case RemovalStep::Entry:
            return u"Удаление записи из списка установленных программ...";
    }
    return {};
}

size_t RemovalItems(const RemovalPlan& plan, size_t registryValues) {
    return plan.Files.size() + registryValues + plan.Links.size() +
           (plan.DataFolder.empty() ? 0 : 1) + (plan.RemoveWholeFolder ? 1 : 0) +
           (plan.RemoveEntry ? 1 : 0);
}

int ProgressCount::Position() {
    if (total_ == 0) return shown_;
    const size_t done = done_ < total_ ? done_ : total_;
    // In a double, so that a count of millions of items cannot overflow on a 32-bit build, and
    // without the run-time library's 64-bit division there; exact, as both counts and their
    // product fit its 53 bits and a quotient short of a whole number stays short of it.
    const int position =
        static_cast<int>(static_cast<double>(done) * kRange / static_cast<double>(total_));
    if (position > shown_) shown_ = position;
    return shown_;
}
