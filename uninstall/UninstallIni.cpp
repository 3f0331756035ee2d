#include "uninstall/UninstallIni.h"

#include <cstdint>

#include "setup/package/format/Cp1251.h"
#include "setup/package/format/ValueForms.h"
#include "uninstall/UninstallPaths.h"

namespace {

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted(1, u'«');
    quoted.append(text);
    quoted += u'»';
    return quoted;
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

// The file's lines, split at CR LF (a lone LF is taken as well).
class Lines {
public:
    explicit Lines(std::string_view bytes) {
        size_t pos = 0;
        while (pos < bytes.size()) {
            size_t end = bytes.find('\n', pos);
            if (end == std::string_view::npos) end = bytes.size();
            std::string_view line = bytes.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            pos = end + 1;
        }
    }

    int Number() const { return static_cast<int>(next_) + 1; }
    size_t Left() const { return lines_.size() - next_; }

    std::string_view NextRaw() {
        if (next_ >= lines_.size()) {
            throw UninstallIniError(Number(), u"файл обрывается на строке " + Decimal(Number()));
        }
        return lines_[next_++];
    }
    std::u16string Next() { return DecodeCp1251(NextRaw()); }

    void Section(std::u16string_view name) {
        int number = Number();
        std::u16string line = Next();
        if (line != name) {
            throw UninstallIniError(number, u"в строке " + Decimal(number) + u" ожидался раздел " +
                                                std::u16string(name) + u", а стоит " +
                                                Quoted(line));
        }
    }

    // A count as setup writes it; a negative count means none.
    int32_t Count(std::u16string_view what) {
        int number = Number();
        std::string_view line = NextRaw();
        int32_t value = 0;
        if (!TryParseInteger(line, value)) {
            throw UninstallIniError(number, u"в строке " + Decimal(number) + u" " +
                                                std::u16string(what) + u" " +
                                                Quoted(DecodeCp1251(line)) + u" — не число");
        }
        return value < 0 ? 0 : value;
    }

    // Lines a list needs must be there before it is read.
    void Expect(int64_t count, std::u16string_view section) {
        if (static_cast<int64_t>(Left()) < count) {
            throw UninstallIniError(Number(), u"в разделе " + std::u16string(section) +
                                                  u" меньше строк, чем указано в [Settings]");
        }
    }

    static std::u16string Decimal(int value) {
        std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }

private:
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
};

std::u16string PathError(int line, std::u16string_view path, std::u16string_view why) {
    return u"в строке " + Lines::Decimal(line) + u" путь " + Quoted(path) + u" " +
           std::u16string(why);
}

}  // namespace

UninstallIni ParseUninstallIni(std::string_view bytes, std::u16string_view installFolder) {
    Lines lines(bytes);
    UninstallIni ini;

    lines.Section(u"[Settings]");
    int32_t fileCount = lines.Count(u"число файлов");
    ini.ProgramName = lines.Next();
    ini.AskFirst = IsFlagOn(lines.NextRaw());
    ini.RemoveWholeFolder = IsFlagOn(lines.NextRaw());
    int dataLine = lines.Number();
    ini.UserDataFolder = lines.Next();
    if (IsBlank(ini.UserDataFolder)) {
        ini.UserDataFolder.clear();
    } else if (!IsFullPath(ini.UserDataFolder)) {
        throw UninstallIniError(dataLine,
                                PathError(dataLine, ini.UserDataFolder, u"— не полный путь"));
    }
    int closeLine = lines.Number();
    ini.ProgramToClose = lines.Next();
    if (IsBlank(ini.ProgramToClose)) {
        ini.ProgramToClose.clear();
    } else if (ini.ProgramToClose.find_first_of(u"\\/:") != std::u16string::npos) {
        throw UninstallIniError(closeLine,
                                u"в строке " + Lines::Decimal(closeLine) +
                                    u" должно стоять только имя файла программы, а стоит " +
                                    Quoted(ini.ProgramToClose));
    }
    int32_t valueCount = lines.Count(u"число значений реестра");
    int32_t linkCount = lines.Count(u"число ярлыков");

    lines.Section(u"[Files]");
    lines.Expect(fileCount, u"[Files]");
    for (int32_t i = 0; i < fileCount; ++i) {
        int number = lines.Number();
        std::u16string path = lines.Next();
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

    lines.Section(u"[Regs]");
    lines.Expect(int64_t{3} * valueCount, u"[Regs]");
    for (int32_t i = 0; i < valueCount; ++i) {
        RegistryValueRef value;
        value.RootKey = std::string(lines.NextRaw());
        value.KeyPath = lines.Next();
        value.ValueName = lines.Next();
        ini.Values.push_back(std::move(value));
    }

    lines.Section(u"[RegsKeyUn]");
    int keyLine = lines.Number();
    ini.UninstallKeyName = lines.Next();
    for (size_t start = 0; start <= ini.UninstallKeyName.size() && !ini.UninstallKeyName.empty();) {
        size_t end = ini.UninstallKeyName.find(u'\\', start);
        if (end == std::u16string::npos) end = ini.UninstallKeyName.size();
        if (end == start) {
            throw UninstallIniError(keyLine, u"в строке " + Lines::Decimal(keyLine) +
                                                 u" неверное имя раздела удаления " +
                                                 Quoted(ini.UninstallKeyName));
        }
        start = end + 1;
    }

    lines.Section(u"[Links]");
    lines.Expect(linkCount, u"[Links]");
    for (int32_t i = 0; i < linkCount; ++i) {
        int number = lines.Number();
        std::u16string path = lines.Next();
        if (!IsFullPath(path))
            throw UninstallIniError(number, PathError(number, path, u"— не полный путь к ярлыку"));
        if (!EndsWithLnk(path))
            throw UninstallIniError(number, PathError(number, path, u"— не ярлык (.lnk)"));
        ini.Links.push_back(std::move(path));
    }

    lines.Section(u"[End]");
    while (lines.Left() > 0) {
        int number = lines.Number();
        if (!lines.NextRaw().empty()) {
            throw UninstallIniError(
                number, u"в строке " + Lines::Decimal(number) + u" лишний текст после [End]");
        }
    }
    return ini;
}
