// Readable names of C++ types for error reports, without the C++ library's demangler.
#pragma once

#include <string>
#include <string_view>

// The readable form of a class's mangled name as std::type_info::name() gives it: a name
// ("12SetupError" -> "SetupError"), one in std ("St12out_of_range" -> "std::out_of_range")
// or a nested name ("N3app5ErrorE" -> "app::Error"). Any other form (templates, say) comes
// back as it is, which still tells a developer the type.
std::string ReadableTypeName(std::string_view mangled);
