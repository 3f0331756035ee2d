/*
 * Starts, watches and ends Windows processes for the tests. The constructor quotes the program
 * into a command line and can send output to a file whose handle the child inherits. It tries a
 * start again when Wine reports ERROR_INTERNAL_ERROR. The owned process handle then backs
 * HasEnded, WaitExit and Terminate, and the destructor ends a process that still runs.
 * WaitForChildrenToEnd polls a toolhelp snapshot through WaitUntil, telling real children from
 * leftovers of a reused parent id by creation time.
 */
#include "tests/wine/support/Process.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>

#include "tests/wine/support/Utf8.h"
#include "tests/wine/support/Wait.h"

Process::Process(const std::wstring& program, const ProcessOptions& options) {
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!options.Arguments.empty()) commandLine += L" " + options.Arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    UniqueFile output;
    if (!options.OutputFile.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        output.Reset(::CreateFileW(options.OutputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                   &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(output) << "cannot write " << ToUtf8(options.OutputFile);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output.Get();
        startup.hStdError = output.Get();
    }
    PROCESS_INFORMATION started{};
    // Under load, Wine now and then loses a new process before its loader has run any of the
    // program's code, and reports ERROR_INTERNAL_ERROR; another start is then a fair one.
    for (int attempt = 1;; ++attempt) {
        // Handles are inherited when an output file was opened, so that the child gets it, or when
        // asked for. CreateProcessW may write into the command line, hence the non-const buffer.
        if (::CreateProcessW(
                program.c_str(), commandLine.data(), nullptr, nullptr,
                output || options.InheritHandles ? TRUE : FALSE, 0, nullptr,
                options.WorkingFolder.empty() ? nullptr : options.WorkingFolder.c_str(), &startup,
                &started))
            break;
        const DWORD error = ::GetLastError();
        // Only ERROR_INTERNAL_ERROR is tried again, at most 3 attempts 500 ms apart. Any other
        // error fails at once and leaves process_ empty, so Started() returns false.
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
            ADD_FAILURE() << "cannot start " << ToUtf8(program) << ": error " << error;
            return;
        }
        std::fprintf(stderr, "start of %s lost by the system (error %lu); starting it again\n",
                     ToUtf8(program).c_str(), error);
        ::Sleep(500);
    }
    process_.Reset(started.hProcess);
    // The thread handle is not used; wrapping it closes it when the constructor ends.
    UniqueHandle thread(started.hThread);
    id_ = started.dwProcessId;
}

Process::~Process() {
    if (process_ && !HasEnded()) Terminate();
}

bool Process::HasEnded() const {
    return !process_ || ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0;
}

std::optional<DWORD> Process::WaitExit(DWORD timeoutMs) const {
    // With no process, nullopt comes at once. Otherwise WaitUntil keeps pumping messages while it
    // polls HasEnded.
    if (!process_ || !WaitUntil([this] { return HasEnded(); }, timeoutMs)) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

void Process::Terminate() {
    ::TerminateProcess(process_.Get(), 99);
    WaitExit(10000);
}

std::optional<DWORD> RunProcess(const std::wstring& program, const ProcessOptions& options,
                                DWORD timeoutMs) {
    Process process(program, options);
    if (!process.Started()) return std::nullopt;
    const std::optional<DWORD> code = process.WaitExit(timeoutMs);
    EXPECT_TRUE(code.has_value()) << ToUtf8(program) << " did not end after " << timeoutMs << " ms";
    return code;
}

namespace {

uint64_t CreationTime(DWORD processId) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!process || !::GetProcessTimes(process.Get(), &created, &exited, &kernel, &user)) return 0;
    // Joins the FILETIME halves into one 100-ns count. 0 means unknown: the process could not be
    // opened or its times could not be read.
    return (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// A process names its parent only by id, and ids are reused: a process left by an earlier,
// ended parent of the same id is older than this parent, so it is no child of it.
bool HasRunningChild(DWORD parentId, uint64_t parentCreated) {
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return true;  // unknown: keep waiting
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry)) {
        // Skips entries of other parents, and the parent's own entry.
        if (entry.th32ParentProcessID != parentId || entry.th32ProcessID == parentId) continue;
        const uint64_t created = CreationTime(entry.th32ProcessID);
        // An entry counts as a child when it was created at or after the parent, or when either
        // time is unknown, so doubt means waiting. Example: a parent created at 1000 and an entry
        // created at 900 means the entry is a leftover of an earlier process with that id, and it
        // is skipped.
        if (parentCreated == 0 || created == 0 || created >= parentCreated) return true;
    }
    return false;
}

}  // namespace

bool WaitForChildrenToEnd(DWORD parentId, DWORD timeoutMs) {
    // Read once, before the wait. If the parent can no longer be opened, this is 0, and then every
    // entry naming that id counts as a child.
    const uint64_t parentCreated = CreationTime(parentId);
    return WaitUntil([=] { return !HasRunningChild(parentId, parentCreated); }, timeoutMs);
}
