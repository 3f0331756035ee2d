// The security of the folders setup creates where nothing protects them already. A folder made
// with default security takes its permissions from where it is made; under a drive's root that
// lets every signed-in user change what is inside, and setup runs elevated: a user could then
// replace the program that starts at every logon, or the uninstaller. So such a folder gets a
// DACL of its own, as Program Files has one: administrators and the system may change what is
// inside, users may read and run it. Portable: the descriptor as SDDL text, and the test of
// where a folder stands (texts are cp1251).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Access rights on files and folders, with the system's bit values.
namespace file_rights {
inline constexpr uint32_t kReadData = 0x0001;    // a folder: list it
inline constexpr uint32_t kWriteData = 0x0002;   // a folder: add a file
inline constexpr uint32_t kAppendData = 0x0004;  // a folder: add a folder
inline constexpr uint32_t kReadExtendedAttributes = 0x0008;
inline constexpr uint32_t kWriteExtendedAttributes = 0x0010;
inline constexpr uint32_t kExecute = 0x0020;  // a folder: pass through it
inline constexpr uint32_t kDeleteChild = 0x0040;
inline constexpr uint32_t kReadAttributes = 0x0080;
inline constexpr uint32_t kWriteAttributes = 0x0100;
inline constexpr uint32_t kDelete = 0x00010000;
inline constexpr uint32_t kReadControl = 0x00020000;
inline constexpr uint32_t kWriteDac = 0x00040000;
inline constexpr uint32_t kWriteOwner = 0x00080000;
inline constexpr uint32_t kSynchronize = 0x00100000;

inline constexpr uint32_t kFullControl = 0x001F01FF;
inline constexpr uint32_t kReadAndExecute =
    kReadData | kReadExtendedAttributes | kExecute | kReadAttributes | kReadControl | kSynchronize;
}  // namespace file_rights

// An entry that allows the rights to the trustee (an SDDL alias) on the folder and on every
// folder and file inside it.
struct FolderAccess {
    const char* Trustee;
    uint32_t Rights;
};

// SYSTEM and Administrators full control, Users read and execute. No CREATOR OWNER entry (only
// administrators can create anything inside, and they have full control already) and no
// TrustedInstaller entry (Windows' own servicing never touches this program).
const std::vector<FolderAccess>& ProtectedFolderAccess();

// The entries above as a DACL that takes nothing from the folder it is made in, in SDDL.
std::string ProtectedFolderSddl();

// Whether folder is root or lies inside it, by their texts: letters match in either case
// (Latin and Cyrillic), "\" and "/" are the same, a final separator does not count. A folder
// with a "." or ".." part is never inside: by its text it may seem to be where it is not.
bool IsAtOrInside(std::string_view folder, std::string_view root);

// Whether a folder setup creates for the install folder needs the protected DACL: not when the
// install folder lies in one of the system's protected folders (Program Files, the Windows
// folder), whose own entries are then inherited.
bool NeedsProtectedDacl(std::string_view installFolder,
                        const std::vector<std::string>& protectedFolders);
