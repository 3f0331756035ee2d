#include "uninstall/UninstallIni.h"

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/UninstallRecord.h"
#include "setup/package/format/ValueForms.h"
#include "uninstall/UninstallPaths.h"

namespace {

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted(1, u'«');
    quoted.append(text);
    quoted += u'»';
    return quoted;
}

std::u16string Decimal(int value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string AtLine(int line) {
    return u"в строке " + Decimal(line);
}

bool IsBlank(std::u16string_view text) {
    return text.find_first_not_of(u" \t") == std::u16string_view::npos;
}

bool EndsWithLnk(std::u16string_view path) {
    if (path.size() < 4) return false;
    std::u16string_view tail = path.substr(path.size() - 4);
    auto lower = [](char16_t c) -> char16_t {
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    };
    return tail[0] == u'.' && lower(tail[1]) == u'l' && lower(tail[2]) == u'n' &&
           lower(tail[3]) == u'k';
}

// The layout's complaint in the user's words.
UninstallIniError LayoutError(const UninstallRecordError& error) {
    using Problem = UninstallRecordError::Problem;
    std::u16string expected = DecodeCp1251(error.Expected);
    std::u16string found = DecodeCp1251(error.Found);
    switch (error.What) {
        case Problem::EndsEarly:
            return {error.Line, u"файл обрывается на строке " + Decimal(error.Line)};
        case Problem::NoSection:
            return {error.Line, AtLine(error.Line) + u" ожидался раздел " + expected +
                                    u", а стоит " + Quoted(found)};
        case Problem::NotANumber: {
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

UninstallIni ParseUninstallIni(std::string_view bytes, std::u16string_view installFolder) {
    UninstallRecord record;
    try {
        record = ReadUninstallRecord(bytes);
    } catch (const UninstallRecordError& error) {
        throw LayoutError(error);
    }
    UninstallIni ini;

    ini.ProgramName = DecodeCp1251(record.ProgramName);
    ini.AskFirst = IsFlagOn(record.Option1);
    ini.RemoveWholeFolder = IsFlagOn(record.Option2);
    const int dataLine = static_cast<int>(SettingsLine::Option3);
    ini.UserDataFolder = DecodeCp1251(record.Option3);
    if (IsBlank(ini.UserDataFolder)) {
        ini.UserDataFolder.clear();
    } else if (!IsFullPath(ini.UserDataFolder)) {
        throw UninstallIniError(dataLine,
                                PathError(dataLine, ini.UserDataFolder, u"— не полный путь"));
    }
    const int closeLine = static_cast<int>(SettingsLine::Option4);
    ini.ProgramToClose = DecodeCp1251(record.Option4);
    if (IsBlank(ini.ProgramToClose)) {
        ini.ProgramToClose.clear();
    } else if (ini.ProgramToClose.find_first_of(u"\\/:") != std::u16string::npos) {
        throw UninstallIniError(
            closeLine, AtLine(closeLine) + u" должно стоять только имя файла программы, а стоит " +
                           Quoted(ini.ProgramToClose));
    }

    for (size_t i = 0; i < record.Files.size(); ++i) {
        int number = FileLineNumber(record, i);
        std::u16string path = DecodeCp1251(record.Files[i]);
        if (!IsFullPath(path))
            throw UninstallIniError(number, PathError(number, path, u"— не полный путь к файлу"));
        if (!IsInsideFolder(path, installFolder)) {
            throw UninstallIniError(
                number,
                PathError(number, path, u"ведёт за пределы папки " + Quoted(installFolder)));
        }
        if (path.back() == u'\\' || path.back() == u'/')
            throw UninstallIniError(number, PathError(number, path, u"— папка, а не файл"));
        ini.Files.push_back(std::move(path));
    }

    for (const UninstallRegistryValue& value : record.Values) {
        ini.Values.push_back(
            {value.RootKey, DecodeCp1251(value.KeyPath), DecodeCp1251(value.ValueName)});
    }

    const int keyLine = UninstallNameLineNumber(record);
    ini.UninstallKeyName = DecodeCp1251(record.UninstallName);
    for (size_t start = 0; start <= ini.UninstallKeyName.size() && !ini.UninstallKeyName.empty();) {
        size_t end = ini.UninstallKeyName.find(u'\\', start);
        if (end == std::u16string::npos) end = ini.UninstallKeyName.size();
        if (end == start) {
            throw UninstallIniError(keyLine, AtLine(keyLine) + u" неверное имя раздела удаления " +
                                                 Quoted(ini.UninstallKeyName));
        }
        start = end + 1;
    }

    for (size_t i = 0; i < record.Links.size(); ++i) {
        int number = LinkLineNumber(record, i);
        std::u16string path = DecodeCp1251(record.Links[i]);
        if (!IsFullPath(path))
            throw UninstallIniError(number, PathError(number, path, u"— не полный путь к ярлыку"));
        if (!EndsWithLnk(path))
            throw UninstallIniError(number, PathError(number, path, u"— не ярлык (.lnk)"));
        ini.Links.push_back(std::move(path));
    }
    return ini;
}
