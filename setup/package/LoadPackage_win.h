// Reads the package behind the running executable.
#pragma once

#include <string>

#include "setup/package/format/PackageCopy_win.h"
#include "setup/package/format/PackageScript.h"

// The temporary folder as the system reports it, ending with "\".
std::wstring GetTempFolder();
// GetTempFolder() + "KWOR\Tmp_Data.tmp".
std::wstring PackageCopyPath();

// Writes the package copy, fills script from the body as it copies it, checks the payload
// against the digest in the banner (PayloadDigest.h) and returns the copy, held open at
// PackageCopyPath() with its payload offset, for the installation.
// Any failure throws SetupError (also a trailer larger than the file, which the loader
// treats as a damaged package rather than ending silently); the caller shows the
// damaged-data message and ends with kDamagedPackageExitCode.
PackageCopy LoadPackage(PackageScript& script);
// The same for any setup file (tests).
PackageCopy LoadPackageFrom(const std::wstring& setupFile, PackageScript& script);

// Exit code of a setup that ends on a damaged or missing package.
constexpr int kDamagedPackageExitCode = 2;
