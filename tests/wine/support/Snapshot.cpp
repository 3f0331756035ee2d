/*
 * Renders a folder tree or a registry key tree as indented text, so that two states compare as
 * strings. Describe lists a folder's entries sorted by name, showing attributes without the
 * archive bit. It goes into each subfolder, and for each file it adds the size and a 64-bit digest
 * of the bytes. DescribeKey writes a key's values as sorted lines with their data in hex, then
 * goes into its subkeys in sorted order. Each depth indents by two spaces.
 */
#include "tests/wine/support/Snapshot.h"

#include <algorithm>
#include <vector>

#include "common/Unique.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Utf8.h"

namespace {

std::string Digest(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    // Each byte is xor-ed in and then multiplied, and the result is printed in decimal; only the
    // equality of two digests matters here.
    for (const char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return std::to_string(hash);
}

void Describe(const std::wstring& folder, int depth, std::string& out) {
    const std::string indent(2 * depth, ' ');
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    // A folder that cannot be listed adds nothing and raises no error.
    if (!find) return;
    do {
        const std::wstring name = found.cFileName;
        // Skipping "." and ".." keeps the recursion from looping on the folder itself and its
        // parent.
        if (name != L"." && name != L"..") entries.push_back(found);
    } while (::FindNextFileW(find.Get(), &found));
    // Sorting by name makes the text independent of the order the file system lists in.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::wstring(a.cFileName) < std::wstring(b.cFileName);
    });
    for (const WIN32_FIND_DATAW& entry : entries) {
        const std::wstring path = folder + L"\\" + entry.cFileName;
        // Wine reports the archive bit on every file.
        const DWORD attributes = entry.dwFileAttributes & ~FILE_ATTRIBUTE_ARCHIVE;
        out += indent;
        out += ToUtf8(entry.cFileName);
        out += " [";
        out += std::to_string(attributes);
        out += "]";
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out += "\n";
            Describe(path, depth + 1, out);
        } else {
            // A file that cannot be read still gets a line: the size and digest of the placeholder
            // text.
            const std::string bytes = ReadFileBytes(path).value_or("(unreadable)");
            for (const std::string& part :
                 {std::string(" "), std::to_string(bytes.size()), std::string(" bytes #"),
                  Digest(bytes), std::string("\n")}) {
                out += part;
            }
        }
    }
}

void DescribeKey(HKEY key, int depth, std::string& out) {
    const std::string indent(2 * depth, ' ');
    std::vector<std::string> values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, size = 0;
        if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        std::string bytes(size, '\0');
        // The first call overwrote nameLength with the name's length, so it is reset to the buffer
        // size before the second.
        nameLength = 256;
        ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                        reinterpret_cast<BYTE*>(bytes.data()), &size);
        bytes.resize(size);
        std::string hex;
        for (const char c : bytes) {
            // Each byte becomes two uppercase hex digits, high half first: byte 0x3A gives "3A".
            hex += "0123456789ABCDEF"[static_cast<uint8_t>(c) >> 4];
            hex += "0123456789ABCDEF"[static_cast<uint8_t>(c) & 15];
        }
        values.push_back(indent + "\"" + ToUtf8(std::wstring(name, nameLength)) + "\" type " +
                         std::to_string(type) + " " + hex + "\n");
    }
    // The lines are sorted whole, so values end up in the order of their quoted names.
    std::sort(values.begin(), values.end());
    for (const std::string& value : values) out += value;
    std::vector<std::wstring> keys;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (::RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        keys.emplace_back(name, nameLength);
    }
    std::sort(keys.begin(), keys.end());
    for (const std::wstring& name : keys) {
        UniqueKey sub;
        // A subkey that cannot be opened is left out, header line included.
        if (::RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, sub.Put()) != ERROR_SUCCESS) continue;
        out += indent + "[" + ToUtf8(name) + "]\n";
        DescribeKey(sub.Get(), depth + 1, out);
    }
}

}  // namespace

std::string FolderSnapshot(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    // A missing path gives "(none)". An existing file that is not a folder gives empty text, since
    // listing inside it finds nothing.
    if (attributes == INVALID_FILE_ATTRIBUTES) return "(none)";
    std::string out;
    Describe(folder, 0, out);
    return out;
}

std::string KeySnapshot(HKEY root, const std::wstring& key) {
    UniqueKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) {
        return "(none)";
    }
    std::string out;
    DescribeKey(opened.Get(), 0, out);
    return out;
}
