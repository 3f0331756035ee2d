/*
 * Checks ReadableTypeName on class names in the form typeid reports them. A plain or nested class
 * name becomes its qualified readable form, and any other or malformed text comes back unchanged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "common/TypeName.h"
#include "setup/package/format/SetupError.h"

namespace {

struct LocalError {};

TEST(TypeName, ReadsTheNamesOfClasses) {
    struct Case {
        std::string mangled;
        std::string readable;
    } cases[] = {
        // the forms the programs' exceptions take
        {typeid(SetupError).name(), "SetupError"},
        {typeid(std::out_of_range).name(), "std::out_of_range"},
        {typeid(std::bad_alloc).name(), "std::bad_alloc"},
        {typeid(LocalError).name(), "(anonymous namespace)::LocalError"},
        {"N3app6detail5ErrorE", "app::detail::Error"},
        {"NSt6chrono8durationE", "std::chrono::duration"},
        // anything else comes back as it is
        {typeid(int).name(), typeid(int).name()},
        {typeid(std::string).name(), typeid(std::string).name()},
        {"", ""},
        {"St", "St"},
        {"N3appE3", "N3appE3"},
        {"N3app", "N3app"},
        {"NE", "NE"},
        {"12Short", "12Short"},
        {"5Error5Extra", "5Error5Extra"},
        {"99999999999999999999999Error", "99999999999999999999999Error"},
    };
    // In N3app6detail5ErrorE each part is preceded by its length inside N and E; leftovers, a
    // missing E or a length that does not fit, as in 12Short, leave the text as given.
    for (const Case& c : cases) {
        SCOPED_TRACE("mangled '" + c.mangled + "'");
        EXPECT_EQ(ReadableTypeName(c.mangled), c.readable);
    }
}

}  // namespace
