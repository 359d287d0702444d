#pragma once
// EZOLBabelfishError: raised by the translation engine when a language file cannot be read or
// written.

#include "zolbase/ZolError.h"

class EZOLBabelfishError : public EZOLError {
public:
    using EZOLError::EZOLError;
};
