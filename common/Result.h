// How a step that can fail reports it. The shipped programs are built without C++ exceptions,
// so a failure is a return value: Result<T> holds either the value or the error (by default
// the message text the user or the builder's output shows), and every caller tests it and
// either handles the error or returns it to its own caller:
//
//     Result<int32_t> size = ParseInteger(line);
//     if (!size) return Fail(size.Error());
//     total += *size;
//
// Result<void> (Status) is a step with no value: `return {};` is success.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// The error on its way into a Result; Fail("text") or Fail(otherResult.Error()).
template <class E>
struct Failure {
    E Error;
};

template <class E>
Failure<std::decay_t<E>> Fail(E&& error) {
    return {std::forward<E>(error)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    template <class F>
    Result(Failure<F> failure) : error_(std::move(failure.Error)) {}

    explicit operator bool() const { return value_.has_value(); }
    // Only for a Result that holds a value.
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Only for a Result that failed.
    const E& Error() const { return error_; }

private:
    std::optional<T> value_;
    E error_{};
};

template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <class F>
    Result(Failure<F> failure) : failed_(true), error_(std::move(failure.Error)) {}

    explicit operator bool() const { return !failed_; }
    const E& Error() const { return error_; }

private:
    bool failed_ = false;
    E error_{};
};

using Status = Result<void>;
