// The one error type of the setup program. Its message is text in the script's code page
// (cp1251), so a path or value from the package can be quoted in it unchanged.
#pragma once

#include "common/MessageError.h"

class SetupError : public MessageError {
public:
    using MessageError::MessageError;
};
