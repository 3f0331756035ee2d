// Windows programs started by a test: the programs under test and the test's own helpers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "common/Unique.h"

inline constexpr DWORD kProcessExitMs = 30000;

struct ProcessOptions {
    // Written as {.Arguments = L"/c exit 7"}; the initializers keep the others out of -Wextra.
    std::wstring Arguments = {};      // after the program's quoted name
    std::wstring WorkingFolder = {};  // empty: this process's
    std::wstring OutputFile = {};     // empty: inherited; else standard output and error go there
    bool InheritHandles = false;      // the program inherits this process's inheritable handles
};

// A started program. One still running when its owner goes is ended, so that a failed test
// leaves nothing behind that holds a file, a lock or the display.
class Process {
public:
    // A program that cannot start is a test failure; Started() then says false.
    explicit Process(const std::wstring& program, const ProcessOptions& options = {});
    Process(Process&&) noexcept = default;
    Process& operator=(Process&&) = delete;
    ~Process();

    bool Started() const { return static_cast<bool>(process_); }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }
    bool HasEnded() const;
    // The exit code once the program has ended; nullopt when it still runs after timeoutMs.
    std::optional<DWORD> WaitExit(DWORD timeoutMs = kProcessExitMs) const;
    // Ends the program now.
    void Terminate();

private:
    UniqueHandle process_;
    DWORD id_ = 0;
};

// True once no program that the process parentId started still runs, false when one still does
// after timeoutMs. Once the parent has ended, no child can join, so what its children write is
// then final: a test reads it whole instead of waiting for a count it expects.
bool WaitForChildrenToEnd(DWORD parentId, DWORD timeoutMs = kProcessExitMs);

// Runs a program to its end and returns its exit code; nullopt, with a test failure, when it
// cannot start or has not ended after timeoutMs (it is ended then).
std::optional<DWORD> RunProcess(const std::wstring& program, const ProcessOptions& options = {},
                                DWORD timeoutMs = kProcessExitMs);
