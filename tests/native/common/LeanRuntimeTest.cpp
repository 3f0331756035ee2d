// The run-time pieces the shipped programs link in place of the C++ library's: the library's
// failures and an allocation that fails reach the program's last-resort report with the
// library's message, and nothing is thrown.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "common/FatalError.h"

// The last-resort report of this test program: what a program's box would read, on the
// standard error stream, then the end of the process.
void ReportFatalError(std::string_view name, std::string_view message) noexcept {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
    std::_Exit(7);
}

namespace {

// More memory than any machine has.
constexpr std::size_t kTooLarge = std::size_t{1} << (sizeof(std::size_t) * 8 - 2);
void* volatile kept = nullptr;

// The text as a regular expression that matches only itself.
std::string Literally(std::string_view text) {
    std::string pattern;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

TEST(LeanRuntimeDeathTest, FailuresReachTheReportWithTheLibrarysMessage) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string report;
    } cases[] = {
        {"substr past the end", [] { (void)std::string("abc").substr(5); },
         "LibraryError: basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
        {"at past the end", [] { (void)std::vector<int>().at(2); },
         "LibraryError: vector::_M_range_check: __n (which is 2) >= this->size() (which is 0)"},
        {"string past its limit",
         [] {
             std::string text;
             text.reserve(text.max_size() + 1);
         },
         "LibraryError: basic_string::_M_create"},
        {"string from null", [] { std::string text(static_cast<const char*>(nullptr)); },
         "LibraryError: basic_string: construction from null is not valid"},
        {"empty function called", [] { std::function<void()>()(); },
         "std::bad_function_call: bad_function_call"},
        // Kept where the compiler must store it: an allocation never used may be left out.
        {"memory that runs out", [] { kept = ::operator new(kTooLarge); },
         "std::bad_alloc: Out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.fail(), testing::ExitedWithCode(7), Literally(c.report));
    }
}

TEST(LeanRuntime, NothrowAllocationReturnsNull) {
    void* memory = ::operator new(kTooLarge, std::nothrow);
    EXPECT_EQ(memory, nullptr);
    ::operator delete(memory, std::nothrow);
}

}  // namespace
