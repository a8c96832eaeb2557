#pragma once
// A measurement whose value a test sets, standing for a variable driven by a controller.

#include "objects/panels/Measure.h"

class TValueMeasure : public TDMeasure {
public:
    TValueMeasure(TPage* owner, const QString& name, double value)
        : TDMeasure(owner, typeid(TValueMeasure)), Value(value)
    {
        VarName = name;
    }
    double DataValue() const override
    {
        ++Readings;
        StoredValue = Value;
        return Value;
    }

    double Value;
    mutable int Readings = 0;
};
