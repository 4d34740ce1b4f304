#include "pravik/regdb/tovrel/register.h"

#include <cstdio>

bool cREGISTER::setWidth(std::uint32_t bits)
{
    width = bits;
    if (bits % 8 != 0) {
        std::printf("  ERROR:  Registers must be byte-widths wide.\n");
        return false;
    }
    return true;
}

cOFFSET& cREGISTER::getNewOffsetObject()
{
    return offsets.emplace_back();
}

cFIELD& cREGISTER::getNewFieldObject()
{
    return fields.emplace_back(this);
}

void cREGISTER::setFields(std::vector<cFIELD>& built)
{
    fields.assign(built.begin(), built.end());
    built.clear();
}

const cFIELD* cREGISTER::findField(std::string_view fieldName) const
{
    for (const cFIELD& field : fields) {
        if (field.isNamed() && field.nameView() == fieldName) {
            return &field;
        }
    }
    return nullptr;
}
