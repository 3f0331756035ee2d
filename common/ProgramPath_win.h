// The running program's own file, for the programs that look for things beside it or read
// themselves.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string_view>

#include "common/Unique.h"

// The full path of the program's file, however long: GetModuleFileName cuts a longer path short
// without failing, so the buffer grows until the whole path fits. The text is kept on the
// process heap, as the clock links none of the C++ library's strings.
class ProgramPath {
public:
    // With a file name, the path of the file of that name in the program's folder instead:
    // ProgramPath(L"Chk.dll").
    explicit ProgramPath(std::wstring_view besideName = {}) noexcept;

    // Empty when the system cannot name the file; GetLastError then says why.
    std::wstring_view View() const noexcept { return {Chars(), length_}; }
    // The same, ending with a zero.
    const wchar_t* Chars() const noexcept {
        return buffer_ ? static_cast<const wchar_t*>(buffer_.Get()) : L"";
    }

private:
    UniqueHeapMemory buffer_;
    size_t length_ = 0;
};

inline ProgramPath::ProgramPath(std::wstring_view besideName) noexcept {
    for (DWORD room = MAX_PATH;; room *= 2) {
        buffer_.Reset(
            ::HeapAlloc(::GetProcessHeap(), 0, (room + besideName.size() + 1) * sizeof(wchar_t)));
        if (!buffer_) {
            ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return;
        }
        auto* chars = static_cast<wchar_t*>(buffer_.Get());
        const DWORD length = ::GetModuleFileNameW(nullptr, chars, room);
        if (length == 0) {
            const DWORD error = ::GetLastError();
            buffer_.Reset();
            ::SetLastError(error);
            return;
        }
        if (length < room) {
            length_ = length;
            break;
        }
    }
    if (besideName.empty()) return;
    auto* chars = static_cast<wchar_t*>(buffer_.Get());
    const wchar_t* lastSeparator = std::wcsrchr(chars, L'\\');
    length_ = lastSeparator ? static_cast<size_t>(lastSeparator - chars) + 1 : 0;
    std::wmemcpy(chars + length_, besideName.data(), besideName.size());
    length_ += besideName.size();
    chars[length_] = L'\0';
}
