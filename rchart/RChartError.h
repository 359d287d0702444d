#pragma once
// EZOLRChartError: raised by the chart for invalid layer joins.

#include "zolbase/ZolError.h"

class EZOLRChartError : public EZOLError {
public:
    using EZOLError::EZOLError;
};
