#pragma once

#include <cstdint>
#include <string>

// The parsed form of SPACE:REGISTER(instance).FIELD[high:low]=value; every part but the
// register is optional. Names are upper case, the value text is kept as written.
struct RegisterExpression {
    std::string space;
    std::string reg;
    std::string field;
    std::string value;
    bool write = false;
    std::int32_t instance = 0;
    bool hasBitRange = false;
    std::int32_t rangeLow = 0;
    std::int32_t rangeHigh = 0;
};
