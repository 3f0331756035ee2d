// "Uninstall.ini": the record setup leaves in the install folder for the uninstaller, and the
// uninstaller writes back when it could not remove everything. Setup and the uninstaller both
// read and write it through this one layout. cp1251 text, one value per line, every line ended
// by CR LF, no byte-order mark; the values have no names, their position alone gives meaning:
//   [Settings]
//   number of files, program name, options 1 to 4, number of registry values, number of links
//   [Files]       one full path per installed file
//   [Regs]        three lines per registry value: root key name, key path, value name
//   [RegsKeyUn]   the name of the uninstall entry
//   [Links]       one full path per shortcut
//   [End]
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "format/LineList.h"

struct UninstallRegistryValue {
    std::string RootKey;    // "HKEY_CURRENT_USER", ... as the script names it
    std::string KeyPath;    // below the root
    std::string ValueName;  // empty: the key's default value

    bool operator==(const UninstallRegistryValue&) const = default;
};

// Every text is the raw cp1251 line. The three counts are kept as written: setup copies the
// script's own count lines (" 2", "$2" and "-1" are counts too; a negative one means none).
struct UninstallRecord {
    std::string FileCount;
    std::string ProgramName;
    std::string Option1;  // "1": ask before removing, and report at the end
    std::string Option2;  // "1": remove the install folder with everything in it
    std::string Option3;  // a folder of the user's data removed with its contents; blank: none
    std::string Option4;  // the file name of a program closed first; blank: none
    std::string RegistryCount;
    std::string LinkCount;
    LineList Files;  // a line each: a package may hold a great many files
    std::vector<UninstallRegistryValue> Values;
    std::string UninstallName;  // below the system's Uninstall key
    std::vector<std::string> Links;

    bool operator==(const UninstallRecord&) const = default;
};

// The lines of [Settings], by the number the line has in the file (from 1).
enum class SettingsLine : int {
    FileCount = 2,
    ProgramName,
    Option1,
    Option2,
    Option3,
    Option4,
    RegistryCount,
    LinkCount,
};

// The line number (from 1) at which the record's entry stands in its file.
int FileLineNumber(const UninstallRecord& record, size_t file);
int ValueLineNumber(const UninstallRecord& record, size_t value);  // its root key line
int UninstallNameLineNumber(const UninstallRecord& record);
int LinkLineNumber(const UninstallRecord& record, size_t link);

// The count text for a list of that many entries.
std::string CountText(size_t entries);

// The file's bytes. The counts are written as the record holds them; they must say how many
// entries the lists hold, or the file does not read back.
std::string WriteUninstallRecord(const UninstallRecord& record);

// The paths of [Files] from where they are kept already, so that a package of many files does
// not stand in memory twice while its record is written: as the record's list and as the text.
class RecordFilePaths {
public:
    virtual size_t Count() const = 0;
    // Appends the path of file i.
    virtual void Append(size_t i, std::string& line) const = 0;

protected:
    ~RecordFilePaths() = default;
};
// Takes the file's bytes in order, a piece at a time.
class RecordSink {
public:
    // False stops the writing.
    virtual bool Write(std::string_view bytes) = 0;

protected:
    ~RecordSink() = default;
};
// The file's bytes with files in [Files] instead of the record's own list, which is not read,
// handed to sink in pieces of some 64 KB: the text of a great many files never stands in memory
// whole. False when the sink stopped it.
bool WriteUninstallRecord(const UninstallRecord& record, const RecordFilePaths& files,
                          RecordSink& sink);

// A file whose sections and counts do not fit together: nothing in it can be trusted to mean
// what its position says.
struct UninstallRecordError {
    enum class Problem {
        EndsEarly,    // the file ends before Line
        NoSection,    // Line should be the section Expected, and is Found
        NotANumber,   // the count on Line is Found, which is no number
        ShortList,    // the list Expected has fewer lines than its count
        TextAfterEnd  // Line, after [End], is not empty
    };

    Problem What = Problem::EndsEarly;
    int Line = 0;
    std::string Expected;  // a section name
    std::string Found;     // the line as it is, cp1251
};

// Reads the whole file. Lines end with CR LF or a lone LF. Only the layout is checked here;
// what the values say is the reader's to judge.
Result<UninstallRecord, UninstallRecordError> ReadUninstallRecord(std::string_view bytes);

// The file lies in the install folder, which a standard user may be able to change. What vouches
// for it are two values of the uninstall entry under HKEY_LOCAL_MACHINE, which only
// administrators can write: setup writes them with the entry's other values, the uninstaller
// reads them and keeps the digest current whenever it writes the file back.
// REG_SZ: the file's digest, RecordDigest of its exact bytes.
inline constexpr std::string_view kRecordDigestValue = "UninstallIniSha256";
// REG_DWORD: 1 when the install folder held something before setup brought anything into it.
inline constexpr std::string_view kFolderPreexistingValue = "InstallFolderPreexisting";

// The SHA-256 of the bytes, as 64 lowercase hexadecimal digits.
std::string RecordDigest(std::string_view bytes);
