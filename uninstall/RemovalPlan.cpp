/*
 * Turns the parsed record and the registry entry into a removal plan, or into a Russian refusal,
 * before anything is deleted. Every path goes through the injected resolve function. Its state
 * decides whether the path is planned, skipped with a reason, or refuses the whole removal.
 * ResolveInstallPlace gives the install folder and own file that the later checks measure against.
 * CheckRecord ties the record's bytes to the entry's digest. PlanRemoval fills the plan, resolving
 * the shared folder of consecutive [Files] paths only once.
 */
#include "uninstall/RemovalPlan.h"

#include <string>

#include "common/NumberText.h"
#include "format/UninstallRecord.h"
#include "uninstall/MessageText.h"

namespace {

using State = ResolvedPath::State;

std::u16string ParentOf(std::u16string_view path) {
    size_t cut = path.find_last_of(u"\\/");
    return std::u16string(path.substr(0, cut == std::u16string_view::npos ? 0 : cut));
}

// The beginning of a line's report: where it stands and what it names.
std::u16string LinePath(int line, std::u16string_view path) {
    return u"в строке " + DecimalText<char16_t>(line) + u" путь " + Quoted(path);
}

// Why a path that cannot be followed is left alone; empty when it can.
std::u16string WhyNotFollowed(const ResolvedPath& resolved) {
    // Callers treat the empty result for Exists and Missing as "can be followed".
    switch (resolved.What) {
        case State::Link:
            return u"проходит через ссылку " + Quoted(resolved.Final);
        case State::Network:
            return u"ведёт в сетевую папку";
        case State::Unavailable:
            return u"не удаётся проверить (ошибка " + DecimalText<char16_t>(resolved.Error) + u")";
        case State::Exists:
        case State::Missing:
            break;
    }
    return {};
}

// Wraps the reason so that it converts into any Result whose error is RemovalRefused.
Failure<RemovalRefused> Refuse(std::u16string reason) {
    return Fail(RemovalRefused{std::move(reason)});
}

// Option 3's folder in final form; empty when it is already gone.
Result<std::u16string, RemovalRefused> PlanDataFolder(const UninstallIni& ini,
                                                      const InstallPlace& place,
                                                      const ProtectedFolders& kept,
                                                      const ResolvePathFunction& resolve,
                                                      std::vector<std::u16string>& skipped) {
    const std::u16string& folder = ini.UserDataFolder;
    const std::u16string refused = u"Папку данных " + Quoted(folder) + u" нельзя удалить: ";
    ResolvedPath resolved =
        IsNetworkPath(folder) ? ResolvedPath{State::Network, {}, 0} : resolve(folder);
    switch (resolved.What) {
        case State::Network:
            return Refuse(refused + u"это сетевой путь.");
        case State::Link:
            return Refuse(refused + u"путь к ней проходит через ссылку " + Quoted(resolved.Final) +
                          u".");
        // An unreadable data folder does not refuse the removal; it is reported and left out of
        // the plan.
        case State::Unavailable:
            skipped.push_back(u"папка данных " + Quoted(folder) + u" " + WhyNotFollowed(resolved) +
                              u": она не тронута");
            return std::u16string();
        case State::Missing:
            return std::u16string();
        case State::Exists:
            break;
    }
    std::u16string why = WhyFolderIsProtected(resolved.Final, kept);
    if (!why.empty()) return Refuse(u"Папку данных нельзя удалить: " + why + u".");
    // Refused when the data folder is the install folder or holds it, so removing it would take
    // the program's own folder.
    if (IsSamePath(place.Folder, resolved.Final) || IsInsideFolder(place.Folder, resolved.Final))
        return Refuse(refused + u"в ней лежит папка программы.");
    return resolved.Final;
}

}  // namespace

Result<InstallPlace, RemovalRefused> ResolveInstallPlace(std::u16string_view ownFile,
                                                         const ResolvePathFunction& resolve) {
    ResolvedPath resolved = resolve(ownFile);
    const std::u16string where = u"Программа удаления запущена из " + Quoted(ownFile);
    switch (resolved.What) {
        case State::Exists:
            // Only an existing own file passes; its final form's parent becomes the install
            // folder.
            return InstallPlace{ParentOf(resolved.Final), resolved.Final};
        case State::Network:
            return Refuse(where + u", а это сетевой путь.");
        case State::Link:
            return Refuse(where + u", а этот путь проходит через ссылку " + Quoted(resolved.Final) +
                          u".");
        // A missing own file is refused like one that cannot be checked, and the message carries
        // resolve's error code.
        case State::Missing:
        case State::Unavailable:
            break;
    }
    return Refuse(where + u", но эту папку не удаётся проверить (ошибка " +
                  DecimalText<char16_t>(resolved.Error) + u").");
}

Result<void, RemovalRefused> CheckRecord(std::string_view bytes, std::u16string_view recordPath,
                                         std::u16string_view entryName,
                                         const UninstallEntry& entry) {
    const std::u16string file = u"Файл " + Quoted(recordPath);
    // The checks run in order: a named entry, an existing entry, a stored digest, then a digest
    // equal to that of the bytes read.
    if (entryName.empty())
        return Refuse(file +
                      u" не называет записи в списке установленных программ, и его не "
                      u"удаётся проверить.");
    const std::u16string named =
        u" записи " + Quoted(entryName) + u" списка установленных программ";
    if (!entry.Exists)
        return Refuse(file + u" не удаётся проверить: в списке установленных программ нет записи " +
                      Quoted(entryName) + u", которую он называет.");
    if (!entry.Digest) {
        return Refuse(file + u" не удаётся проверить: в" + named +
                      u" нет его контрольной суммы, которую записывает программа установки.");
    }
    if (*entry.Digest != RecordDigest(bytes)) {
        return Refuse(file + u" изменён после установки: он не совпадает с контрольной суммой в" +
                      named + u". Удаление по изменённому файлу могло бы удалить чужое.");
    }
    return {};
}

bool IsThisInstallationsEntry(const UninstallEntry& entry, const InstallPlace& place,
                              const ResolvePathFunction& resolve) {
    const auto names = [&resolve](std::u16string_view path, std::u16string_view place) {
        // A relative or empty path is rejected before resolving, so it is never judged against the
        // current folder.
        if (!IsFullPath(path)) return false;
        const ResolvedPath resolved = resolve(path);
        return resolved.What == State::Exists && IsSamePath(resolved.Final, place);
    };
    // Either match is enough: the entry's uninstaller is this file, or its install location is
    // this folder.
    return names(ProgramOfCommand(entry.UninstallString), place.OwnFile) ||
           names(entry.InstallLocation, place.Folder);
}

Result<RemovalPlan, RemovalRefused> PlanRemoval(const UninstallIni& ini, const InstallPlace& place,
                                                const UninstallEntry& entry,
                                                const ProtectedFolders& kept,
                                                const ResolvePathFunction& resolve) {
    RemovalPlan plan;
    plan.InstallFolder = place.Folder;
    // Skipped starts with the parser's own reasons; the planning appends its own after them.
    for (const SkippedLine& line : ini.Skipped) plan.Skipped.push_back(line.Reason);

    if (entry.Exists) {
        plan.RemoveEntry = IsThisInstallationsEntry(entry, place, resolve);
        // With no entry, RemoveEntry stays false and EntryKept stays empty, so nothing is reported
        // about it.
        if (!plan.RemoveEntry) {
            plan.EntryKept = u"Запись " + Quoted(ini.UninstallKeyName) +
                             u" в списке установленных программ оставлена: она относится не к "
                             u"этой установке (её программа удаления — " +
                             Quoted(entry.UninstallString) + u").";
        }
    }

    // What was in the folder before setup is not the installation's to take.
    const bool folderPredatesSetup = !entry.FolderPreexisting || *entry.FolderPreexisting != 0;
    // Only an explicit value of 0 allows the whole folder; a missing or nonzero value keeps
    // whatever was there earlier.
    plan.RemoveWholeFolder = ini.RemoveWholeFolder && !folderPredatesSetup;
    plan.KeepsEarlierFolder = ini.RemoveWholeFolder && folderPredatesSetup;
    if (plan.RemoveWholeFolder) {
        std::u16string why = WhyFolderIsProtected(place.Folder, kept);
        if (!why.empty()) return Refuse(u"Папку программы нельзя удалить целиком: " + why + u".");
    }
    if (!ini.UserDataFolder.empty()) {
        Result<std::u16string, RemovalRefused> folder =
            PlanDataFolder(ini, place, kept, resolve, plan.Skipped);
        // A refused data folder refuses the whole plan.
        if (!folder) return Fail(folder.Error());
        plan.DataFolder = std::move(*folder);
    }

    // The record lists the files of a folder one after another: the folder is resolved once for
    // its run, and each file is planned as that final form and its own name. The deletion
    // opens each file without following a link and checks its final path through that handle,
    // so nothing is left to trust here but the folder.
    std::u16string_view runFolder;
    // runFolder views into the paths of ini.Files, which outlive this loop. Only the last folder
    // is remembered: C:\P\a, C:\P\b, C:\P\x\c, C:\P\d resolve C:\P, C:\P\x and C:\P again.
    ResolvedPath runResolved;
    for (const ListedPath& file : ini.Files) {
        const int line = FileLineNumber(ini.Record, file.Entry);
        const FolderAndName split = SplitLastName(file.Path);
        ResolvedPath resolved;
        if (split.Name.find(u'~') != std::u16string_view::npos) {
            // Perhaps an 8.3 name, whose long form only the file system knows.
            resolved = resolve(file.Path);
        } else {
            // An empty folder part leaves runFolder empty, so it is resolved anew for every such
            // file.
            if (runFolder.empty() || split.Folder != runFolder) {
                runFolder = split.Folder;
                runResolved = resolve(runFolder);
            }
            resolved = runResolved;
            if (resolved.What == State::Exists || resolved.What == State::Missing) {
                // The name is joined with exactly one backslash, whether or not the final folder
                // ends in one.
                if (resolved.Final.empty() || resolved.Final.back() != u'\\')
                    resolved.Final += u'\\';
                resolved.Final += split.Name;
            }
        }
        bool known = resolved.What == State::Exists || resolved.What == State::Missing;
        // A network path, or a known path outside the install folder, refuses the whole removal; a
        // path through a link or an unreadable one is only skipped.
        if (resolved.What == State::Network ||
            (known && !IsInsideFolder(resolved.Final, place.Folder))) {
            // The final form is shown only when it differs from the written path, such as for
            // another drive letter or an 8.3 name.
            std::u16string really = known && !IsSamePath(resolved.Final, file.Path)
                                        ? u" (на самом деле " + Quoted(resolved.Final) + u")"
                                        : u"";
            return Refuse(LinePath(line, file.Path) + really + u" ведёт за пределы папки " +
                          Quoted(place.Folder));
        }
        if (!known) {
            plan.Skipped.push_back(LinePath(line, file.Path) + u" " + WhyNotFollowed(resolved) +
                                   u": файл не тронут");
        } else if (!IsSamePath(resolved.Final, place.OwnFile)) {
            plan.Files.push_back({resolved.Final, file.Entry});
        }
    }

    for (const ListedPath& link : ini.Links) {
        const int line = LinkLineNumber(ini.Record, link.Entry);
        // Shortcuts are not resolved through a folder cache; each is resolved whole.
        ResolvedPath resolved = resolve(link.Path);
        std::u16string why = WhyNotFollowed(resolved);
        // A path that resolves to something other than a shortcut is skipped and reported, never
        // refused.
        if (why.empty() && !IsShortcutPath(resolved.Final))
            why = u"на самом деле ведёт не к ярлыку, а к " + Quoted(resolved.Final);
        if (why.empty()) {
            plan.Links.push_back({resolved.Final, link.Entry});
        } else {
            plan.Skipped.push_back(LinePath(line, link.Path) + u" " + why + u": ярлык не тронут");
        }
    }
    return plan;
}
