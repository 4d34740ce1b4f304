/*
 * Ties a register instance to its register and works out the last byte it covers.
 */
#include "pravik/regdb/tovrel/offset.h"

#include <cstdio>

#include "pravik/regdb/tovrel/register.h"

void cOFFSET::setRegister(cREGISTER* reg)
{
    owner = reg;
    setName(reg->nameText());
}

std::uint32_t cOFFSET::getEndOffset() const
{
    if (owner == nullptr) {
        std::printf("  ERROR: getEndOffset() Register object is null\n");
        return 0;
    }
    // A 32-bit register at 0x10 ends at 0x10 + 4 - 1 = 0x13.
    return offset + owner->width / 8 - 1;
}
