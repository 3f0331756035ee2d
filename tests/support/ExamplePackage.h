// The package that installs the clock, made here rather than by the package builder so that
// the readers are tested against the format itself.
#pragma once

#include "tests/support/ScriptBuilder.h"

// Every header line as the clock's package has it, one registry entry (the Run value), one
// shortcut entry ("Удалить" in the program group) and two files of 80,384 bytes; the script is
// 732 bytes long.
ScriptBuilder ExamplePackage();
