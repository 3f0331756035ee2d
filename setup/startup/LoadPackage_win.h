// Reads the package behind the running executable.
#pragma once

#include <string>

#include "common/Result.h"
#include "setup/engine/PackageCopy_win.h"
#include "format/PackageScript.h"

// The temporary folder as the system reports it, ending with "\"; empty when the system
// reports none.
std::wstring GetTempFolder();
// GetTempFolder() + "KWOR\Tmp_Data.tmp".
std::wstring PackageCopyPath();

// Writes the package copy, fills script from the body as it copies it, checks the payload
// against the digest in the banner (PayloadDigest.h) and returns the copy, held open at
// PackageCopyPath() with its payload offset, for the installation.
// Any failure is returned with its message (also a trailer larger than the file, which the
// loader treats as a damaged package rather than ending silently); the caller shows the
// damaged-data message and ends with kDamagedPackageExitCode.
Result<PackageCopy> LoadPackage(PackageScript& script);
// The same for any setup file (tests).
Result<PackageCopy> LoadPackageFrom(const std::wstring& setupFile, PackageScript& script);

// Exit code of a setup that ends on a damaged or missing package.
constexpr int kDamagedPackageExitCode = 2;
