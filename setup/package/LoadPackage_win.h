// Reads the package behind the running executable.
#pragma once

#include <string>

#include "common/Unique.h"
#include "setup/package/format/PackageScript.h"

// The temporary folder as the system reports it, ending with "\".
std::wstring GetTempFolder();
// GetTempFolder() + "KWOR\Tmp_Data.tmp".
std::wstring PackageCopyPath();

// Writes the package copy and fills script from it. The copy stays open in copyLock, shared
// for reading and deleting only, until the installation deletes it, so a second setup cannot
// replace it. copyLock keeps write access, so whoever reads the copy meanwhile must share
// writing: open it with FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE. DeleteFileW
// works while it is held; the file goes when copyLock is closed.
// Any failure throws SetupError (also a trailer larger than the file, which the loader
// treats as a damaged package rather than ending silently); the caller shows the
// damaged-data message and ends with kDamagedPackageExitCode.
void LoadPackage(PackageScript& script, UniqueFile& copyLock);
// The same for any setup file (tests).
void LoadPackageFrom(const std::wstring& setupFile, PackageScript& script, UniqueFile& copyLock);

// Exit code of a setup that ends on a damaged or missing package.
constexpr int kDamagedPackageExitCode = 2;
