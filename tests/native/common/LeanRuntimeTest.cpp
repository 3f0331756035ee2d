// The run-time pieces the shipped programs link in place of the C++ library's: the library's
// failures still arrive as exceptions with its messages (of our own type), and the terminate
// handler still names what was thrown.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/TypeName.h"
#include "setup/package/format/SetupError.h"

namespace __gnu_cxx {
void __verbose_terminate_handler();
}

namespace {

TEST(LeanRuntime, LibraryFailuresKeepTheirMessages) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::string message;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string caught = "nothing";
        try {
            c.fail();
        } catch (const std::exception& e) {
            caught = ReadableTypeName(typeid(e).name()) + ": " + e.what();
        }
        EXPECT_EQ(caught, c.message);
    }
}

TEST(LeanRuntimeDeathTest, TerminateNamesWhatWasThrown) {
    struct Case {
        const char* what;
        void (*throwIt)();
        const char* expected;  // a regular expression over the standard error stream
    } cases[] = {
        {"one of ours", [] { throw SetupError("damaged"); },
         "terminate called after throwing an instance of 'SetupError'\n  what\\(\\):  damaged"},
        {"one of the library's", [] { throw std::out_of_range("too far"); },
         "instance of 'std::out_of_range'\n  what\\(\\):  too far"},
        {"no exception", nullptr, "terminate called without an active exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(
            {
                std::set_terminate(__gnu_cxx::__verbose_terminate_handler);
                if (!c.throwIt) std::terminate();
                try {
                    c.throwIt();
                } catch (...) {
                    std::terminate();
                }
            },
            c.expected);
    }
}

}  // namespace
