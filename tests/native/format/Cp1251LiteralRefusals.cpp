// Fixed texts that must not compile: the build's literal tests compile this file once per case
// and expect the compiler to stop at the literal, naming the reason. Not part of any program.
#include "format/Cp1251.h"

#if defined(CHARACTER_OUTSIDE_THE_CODE_PAGE)
// "ā" (U+0101) has no byte in cp1251; a run-time conversion would have made it '?'.
constexpr auto& kText = "Добавление ā"_cp1251;
#elif defined(MALFORMED_UTF8)
// A byte escape that is no UTF-8: a hex-escaped text cannot pass for a fixed text.
constexpr auto& kText = "\xC4\xE0\xEB\xE5\xE5"_cp1251;
#endif
