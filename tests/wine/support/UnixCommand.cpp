#include "tests/wine/support/UnixCommand.h"

#include <gtest/gtest.h>

#include "common/Unique.h"
#include "tests/wine/support/Files.h"
#include "tests/wine/support/Paths.h"
#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

namespace {

// One argument of a Windows command line, quoted so that it is split back as it is: a quote
// is escaped, and so are the backslashes before a quote.
std::wstring QuotedArgument(std::wstring_view text) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

}  // namespace

std::string ShellQuote(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::optional<int> RunUnix(std::string_view command, DWORD timeoutMs) {
    // The markers live in the build tree, which belongs to this test run alone.
    static int runs = 0;
    const std::wstring folder = BuildPath(L"unix-runs");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring marker = folder + L"\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(++runs) + L".status";
    const std::string unixMarker = ShellQuote(UnixPath(marker));
    const std::string unixPart = ShellQuote(UnixPath(marker) + ".part");
    // Written aside first, so that the marker never shows without its status.
    std::string script = "(";
    script.append(command).append("\n); echo $? > " + unixPart + " && mv " + unixPart + " " +
                                  unixMarker);
    std::wstring commandLine = L"/bin/sh -c " + QuotedArgument(FromUtf8(script));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started)) {
        ADD_FAILURE() << "cannot run " << command << ": error " << ::GetLastError();
        return std::nullopt;
    }
    UniqueHandle process(started.hProcess), thread(started.hThread);
    if (!WaitUntil([&] { return FileExists(marker); }, timeoutMs)) {
        ADD_FAILURE() << "no end of " << command << " after " << timeoutMs << " ms";
        return std::nullopt;
    }
    const std::optional<std::string> status = ReadFileBytes(marker);
    ::DeleteFileW(marker.c_str());
    return status ? std::atoi(status->c_str()) : -1;
}
