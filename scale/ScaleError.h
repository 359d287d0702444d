#pragma once
// EZOLScaleError: raised by the scale control (an impossible assignment).

#include "zolbase/ZolError.h"

class EZOLScaleError : public EZOLError {
public:
    using EZOLError::EZOLError;
};
