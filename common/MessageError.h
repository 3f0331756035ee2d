// The base of the programs' own error types: an exception that carries its message text.
#pragma once

#include <exception>
#include <string>
#include <utility>

// Not std::runtime_error: its constructors live in the part of the C++ library that brings
// the old copy-on-write std::string along, some 70 KB in every shipped program.
class MessageError : public std::exception {
public:
    explicit MessageError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
