#include "setup/engine/PendingOperations.h"

#include <map>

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
                                                         std::string_view folder,
                                                         const PayloadNames& names) {
    std::vector<PendingOperation> operations = ParsePendingOperations(list);
    if (operations.empty()) return std::nullopt;
    // The operations are few and the targets may be a great many: the operations' paths are
    // indexed, and each target is looked up in them in turn, so nothing is kept per target.
    using Paths = std::map<std::u16string, std::vector<size_t>, std::less<>>;
    Paths froms, tos;
    for (size_t i = 0; i < operations.size(); ++i) {
        froms[Comparable(operations[i].From)].push_back(i);
        std::u16string_view to = operations[i].To;
        if (!to.empty() && to[0] == u'!') to.remove_prefix(1);
        if (!to.empty()) tos[Comparable(to)].push_back(i);
    }
    std::vector<bool> touched(operations.size());
    const auto mark = [&touched](const Paths& paths, std::u16string_view path) {
        const auto found = paths.find(path);
        if (found == paths.end()) return;
        for (size_t i : found->second) touched[i] = true;
    };
    std::string target(folder);
    for (size_t i = 0; i < names.Count(); ++i) {
        target.resize(folder.size());
        target += names.Name(i);
        const std::u16string path = Comparable(DecodeCp1251(target));
        mark(froms, path);
        mark(tos, path);
        // Every folder on the way to the target, which only an operation's From can name.
        for (size_t slash = path.rfind(u'\\'); slash != std::u16string::npos && slash > 0;
             slash = path.rfind(u'\\', slash - 1)) {
            mark(froms, std::u16string_view(path).substr(0, slash));
        }
    }
    std::vector<PendingOperation> kept;
    for (size_t i = 0; i < operations.size(); ++i) {
        if (!touched[i]) kept.push_back(std::move(operations[i]));
    }
    if (kept.size() == operations.size()) return std::nullopt;
    return FormatPendingOperations(kept);
}
