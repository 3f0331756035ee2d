// Reads the package behind the running executable.
#pragma once

#include <string>

#include "PackageScript.h"
#include "Unique.h"

// The temporary folder as the system reports it, ending with "\".
std::wstring GetTempFolder();
// GetTempFolder() + "KWOR\Tmp_Data.tmp".
std::wstring PackageCopyPath();

// Writes the package copy and fills script from it. The copy stays open in copyLock, shared
// for reading only, until the installation deletes it, so a second setup cannot replace it.
// Any failure throws SetupError; the caller shows the damaged-data message.
void LoadPackage(PackageScript& script, UniqueFile& copyLock);
// The same for any setup file (tests).
void LoadPackageFrom(const std::wstring& setupFile, PackageScript& script, UniqueFile& copyLock);

// Exit code of a setup that ends on a damaged or missing package.
constexpr int kDamagedPackageExitCode = 2;
