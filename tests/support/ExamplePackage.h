// The package that installs the clock, made here rather than by the package builder so that
// the readers are tested against the format itself.
#pragma once

#include "tests/support/ScriptBuilder.h"

// The installable script with every header line as the clock's package has it: the background
// and both labels shown, the clock started at the end, registry values, shortcuts and the
// uninstall information written; one registry entry (the Run value), one
// shortcut entry ("Удалить" in the program group) and two files of 80,384 bytes; the script is
// 732 bytes long.
ScriptBuilder ExamplePackage();
