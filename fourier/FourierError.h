#pragma once
// EZOLFourierError: raised by TFastFourier (invalid spectrum size, storage not obtainable).

#include "zolbase/ZolError.h"

class EZOLFourierError : public EZOLError {
public:
    using EZOLError::EZOLError;
};
