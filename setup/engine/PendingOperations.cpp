#include "setup/engine/PendingOperations.h"

#include <set>

#include "format/Cp1251.h"

namespace {

// Upper case for the letters a cp1251 path can hold: Latin and Cyrillic. Other characters
// stay as they are, which only keeps an operation that names no target anyway.
char16_t Folded(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c == 0x0491) return 0x0490;
    return c;
}

// The DOS path an NT path of the list names ("\??\C:\x" is C:\x, "\??\UNC\s\x" is \\s\x),
// folded, without a trailing backslash.
std::u16string Comparable(std::u16string_view path) {
    std::u16string plain;
    if (path.substr(0, 4) == u"\\??\\") {
        path.remove_prefix(4);
        if (path.size() >= 4 && Folded(path[0]) == u'U' && Folded(path[1]) == u'N' &&
            Folded(path[2]) == u'C' && path[3] == u'\\') {
            path.remove_prefix(3);
            plain += u'\\';
        }
    }
    while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    plain += path;
    for (char16_t& c : plain) c = Folded(c);
    return plain;
}

}  // namespace

std::vector<PendingOperation> ParsePendingOperations(std::u16string_view list) {
    std::vector<std::u16string> texts;
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(u'\0', at);
        if (end == std::u16string_view::npos) end = list.size();
        texts.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    std::vector<PendingOperation> operations;
    for (size_t i = 0; i + 1 < texts.size() && !texts[i].empty(); i += 2) {
        operations.push_back({std::move(texts[i]), std::move(texts[i + 1])});
    }
    return operations;
}

std::u16string FormatPendingOperations(const std::vector<PendingOperation>& operations) {
    std::u16string list;
    for (const PendingOperation& operation : operations) {
        list += operation.From;
        list += u'\0';
        list += operation.To;
        list += u'\0';
    }
    list += u'\0';
    return list;
}

std::optional<std::u16string> WithoutOperationsOnTargets(std::u16string_view list,
                                                         const std::vector<std::string>& targets) {
    std::vector<PendingOperation> operations = ParsePendingOperations(list);
    if (operations.empty()) return std::nullopt;
    std::set<std::u16string> files, folders;
    for (const std::string& target : targets) {
        std::u16string path = Comparable(DecodeCp1251(target));
        // Every folder on the way to the target; a folder met before has its own folders in.
        for (size_t slash = path.rfind(u'\\'); slash != std::u16string::npos && slash > 0;
             slash = path.rfind(u'\\', slash - 1)) {
            if (!folders.insert(path.substr(0, slash)).second) break;
        }
        files.insert(std::move(path));
    }
    const auto touchesTarget = [&](const PendingOperation& operation) {
        const std::u16string from = Comparable(operation.From);
        if (files.count(from) || folders.count(from)) return true;
        std::u16string_view to = operation.To;
        if (!to.empty() && to[0] == u'!') to.remove_prefix(1);
        return !to.empty() && files.count(Comparable(to)) > 0;
    };
    const size_t before = operations.size();
    std::erase_if(operations, touchesTarget);
    if (operations.size() == before) return std::nullopt;
    return FormatPendingOperations(operations);
}
