// The builder's exceptions for the failures the format library returns. The builder is a
// command-line tool that keeps exceptions in its own code: each returned failure it cannot
// handle on the spot becomes one of these, and RunPacksetup prints it. Every message of the
// builder is UTF-8, whatever its kind.
#pragma once

#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/Result.h"
#include "format/Cp1251.h"

// A package that cannot be written, or a file that cannot be read. The message is UTF-8.
class PackageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A package that setup would refuse to load. The format library words the reason in cp1251,
// as setup shows it, quoting the package's own text; it is kept here as UTF-8.
class PackageFormatError : public std::runtime_error {
public:
    explicit PackageFormatError(std::string_view cp1251Reason)
        : std::runtime_error(Cp1251ToUtf8(cp1251Reason)) {}
};

// The value of result; throws Error with its message when it failed.
template <class Error, class T>
T ValueOrThrow(Result<T> result) {
    if (!result) throw Error(result.Error());
    return std::move(*result);
}

template <class Error>
void ThrowIfFailed(const Status& status) {
    if (!status) throw Error(status.Error());
}
