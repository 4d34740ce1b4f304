#include "pravik/platform/sim/i2c/register_pointer_chip.h"

namespace pravik::sim {

bool RegisterPointerChip::Start(bool read)
{
    pointerPending = !read;
    return true;
}

bool RegisterPointerChip::WriteByte(std::uint8_t value)
{
    if (pointerPending) {
        pointer = value;
        pointerPending = false;
        return true;
    }
    registers[pointer++] = value;
    return true;
}

std::uint8_t RegisterPointerChip::ReadByte()
{
    return registers[pointer++];
}

void RegisterPointerChip::Stop()
{
    pointerPending = false;
}

}  // namespace pravik::sim
