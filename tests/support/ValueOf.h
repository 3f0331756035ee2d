// The value of a step that a test expects to succeed. A failure fails the test with the error
// it returned, and the test goes on with an empty value.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "common/Result.h"

template <class T, class E>
T ValueOf(Result<T, E> result) {
    if (!result) {
        ADD_FAILURE() << "unexpected failure: " << testing::PrintToString(result.Error());
        return T{};
    }
    return std::move(*result);
}
