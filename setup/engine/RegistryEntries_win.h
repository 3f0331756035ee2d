// Writes the script's registry values.
#pragma once

struct PackageScript;
class InstallContext;

// Every entry opens (creating) its own key and writes its value; the first failure throws
// SetupError and leaves the earlier values in place. Line::WriteRegistry is the caller's
// test.
void WriteRegistryEntries(const PackageScript& script, InstallContext& context);
