/*
 * Turns the record's raw bytes into an UninstallIni and, after a removal, turns what is left back
 * into a record. ReadUninstallRecord checks the layout first, and any complaint from it becomes
 * one Russian refusal through LayoutError. Each option and listed path is then decoded from cp1251
 * and checked, and a bad line goes into Skipped instead of failing the parse. Only an uninstall
 * entry name with an empty part fails the whole file. RecordOfWhatIsLeft builds the record to
 * write back from the entry indices a Leftovers holds.
 */
#include "uninstall/UninstallIni.h"

#include "common/NumberText.h"
#include "format/Cp1251.h"
#include "format/UninstallRecord.h"
#include "format/ValueForms.h"
#include "uninstall/MessageText.h"
#include "uninstall/UninstallPaths.h"

namespace {

std::u16string AtLine(int line) {
    return u"в строке " + DecimalText<char16_t>(line);
}

bool IsBlank(std::u16string_view text) {
    return text.find_first_not_of(u" \t") == std::u16string_view::npos;
}

// The layout's complaint in the user's words.
UninstallIniError LayoutError(const UninstallRecordError& error) {
    using Problem = UninstallRecordError::Problem;
    std::u16string expected = DecodeCp1251(error.Expected);
    std::u16string found = DecodeCp1251(error.Found);
    // TextAfterEnd breaks out of the switch to share the final return, and so does any value the
    // switch does not name.
    switch (error.What) {
        case Problem::EndsEarly:
            return {error.Line, u"файл обрывается на строке " + DecimalText<char16_t>(error.Line)};
        case Problem::NoSection:
            return {error.Line, AtLine(error.Line) + u" ожидался раздел " + expected +
                                    u", а стоит " + Quoted(found)};
        case Problem::NotANumber: {
            // The line number tells which count is not a number; any line other than FileCount or
            // RegistryCount is reported as the link count.
            std::u16string what = error.Line == static_cast<int>(SettingsLine::FileCount)
                                      ? u"число файлов"
                                  : error.Line == static_cast<int>(SettingsLine::RegistryCount)
                                      ? u"число значений реестра"
                                      : u"число ярлыков";
            return {error.Line,
                    AtLine(error.Line) + u" " + what + u" " + Quoted(found) + u" — не число"};
        }
        case Problem::ShortList:
            return {error.Line,
                    u"в разделе " + expected + u" меньше строк, чем указано в [Settings]"};
        case Problem::TextAfterEnd:
            break;
    }
    return {error.Line, AtLine(error.Line) + u" лишний текст после [End]"};
}

std::u16string PathError(int line, std::u16string_view path, std::u16string_view why) {
    return AtLine(line) + u" путь " + Quoted(path) + u" " + std::u16string(why);
}

}  // namespace

Result<UninstallIni, UninstallIniError> ParseUninstallIni(std::string_view bytes) {
    UninstallIni ini;
    Result<UninstallRecord, UninstallRecordError> read = ReadUninstallRecord(bytes);
    if (!read) return Fail(LayoutError(read.Error()));
    ini.Record = std::move(*read);
    const UninstallRecord& record = ini.Record;
    // Records a line that is left out, and why; the parse goes on without it.
    auto skip = [&ini](int line, std::u16string reason) {
        ini.Skipped.push_back({line, std::move(reason)});
    };

    ini.ProgramName = DecodeCp1251(record.ProgramName);
    ini.AskFirst = IsFlagOn(record.Option1);
    ini.RemoveWholeFolder = IsFlagOn(record.Option2);
    const int dataLine = static_cast<int>(SettingsLine::Option3);
    ini.UserDataFolder = DecodeCp1251(record.Option3);
    // Empty text or text of only spaces and tabs means no data folder.
    if (IsBlank(ini.UserDataFolder)) {
        ini.UserDataFolder.clear();
    } else if (!IsFullPath(ini.UserDataFolder)) {
        skip(dataLine, PathError(dataLine, ini.UserDataFolder, u"— не полный путь"));
        ini.UserDataFolder.clear();
    }
    const int closeLine = static_cast<int>(SettingsLine::Option4);
    ini.ProgramToClose = DecodeCp1251(record.Option4);
    if (IsBlank(ini.ProgramToClose)) {
        ini.ProgramToClose.clear();
    } else if (ini.ProgramToClose.find_first_of(u"\\/:") != std::u16string::npos) {
        skip(closeLine, AtLine(closeLine) + u" должно стоять только имя файла программы, а стоит " +
                            Quoted(ini.ProgramToClose));
        ini.ProgramToClose.clear();
    }

    for (size_t i = 0; i < record.Files.size(); ++i) {
        // The reported line number comes from the record's layout, while i is kept as Entry so
        // that a leftover maps back to record.Files.
        int number = FileLineNumber(record, i);
        std::u16string path = DecodeCp1251(record.Files[i]);
        if (!IsFullPath(path)) {
            skip(number, PathError(number, path, u"— не полный путь к файлу"));
        } else if (path.back() == u'\\' || path.back() == u'/') {
            skip(number, PathError(number, path, u"— папка, а не файл"));
        } else {
            ini.Files.push_back({std::move(path), i});
        }
    }

    // Registry values are taken as written, without checks here; i is their place in [Regs].
    for (size_t i = 0; i < record.Values.size(); ++i) {
        const UninstallRegistryValue& value = record.Values[i];
        ini.Values.push_back(
            {value.RootKey, DecodeCp1251(value.KeyPath), DecodeCp1251(value.ValueName), i});
    }

    const int keyLine = UninstallNameLineNumber(record);
    ini.UninstallKeyName = DecodeCp1251(record.UninstallName);
    // Splits the name on backslashes and fails on any empty part. For "Prog\", the first part ends
    // at 4, start becomes 5, which equals the size; find gives npos, end is 5 == start, so it
    // fails. The <= lets that last empty part be checked. An empty name skips the loop and means
    // no entry.
    for (size_t start = 0; start <= ini.UninstallKeyName.size() && !ini.UninstallKeyName.empty();) {
        size_t end = ini.UninstallKeyName.find(u'\\', start);
        if (end == std::u16string::npos) end = ini.UninstallKeyName.size();
        if (end == start) {
            return Fail(UninstallIniError{keyLine, AtLine(keyLine) +
                                                       u" неверное имя раздела удаления " +
                                                       Quoted(ini.UninstallKeyName)});
        }
        start = end + 1;
    }

    for (size_t i = 0; i < record.Links.size(); ++i) {
        int number = LinkLineNumber(record, i);
        std::u16string path = DecodeCp1251(record.Links[i]);
        if (!IsFullPath(path)) {
            skip(number, PathError(number, path, u"— не полный путь к ярлыку"));
        } else if (!IsShortcutPath(path)) {
            skip(number, PathError(number, path, u"— не ярлык (.lnk)"));
        } else {
            ini.Links.push_back({std::move(path), i});
        }
    }
    return ini;
}

UninstallRecord RecordOfWhatIsLeft(const UninstallRecord& read, const Leftovers& left) {
    UninstallRecord record = read;
    record.Files.clear();
    // Keeps the read record's order; at() throws std::out_of_range for an index beyond the list.
    for (size_t i : left.Files) record.Files.push_back(read.Files.at(i));
    record.Values.clear();
    for (size_t i : left.Values) record.Values.push_back(read.Values.at(i));
    record.Links.clear();
    for (size_t i : left.Links) record.Links.push_back(read.Links.at(i));
    // The counts are rewritten so that [Settings] matches the shortened lists and the next read
    // finds no ShortList.
    record.FileCount = CountText(record.Files.size());
    record.RegistryCount = CountText(record.Values.size());
    record.LinkCount = CountText(record.Links.size());
    // Option 3 is blanked once its folder is gone, so the next run does not look for it again.
    if (!left.DataFolder) record.Option3.clear();
    return record;
}
