#include "pravik/board/clock_chips/northbridge_registers.h"

#include "pravik/hwaccess/hw_service_functions.h"

namespace northbridge {

namespace {

constexpr std::uint32_t kFunction1Enable = 0x4C;
constexpr std::uint32_t kIndex = 0xC8;
constexpr std::uint32_t kData = 0xCC;
constexpr std::uint32_t kIndexWriteEnable = 0x100;

// Runs the access with function 1 shown.
template <class Access>
void WithFunction1(std::uint8_t bus, std::uint8_t devfn, Access access)
{
    std::uint32_t kept = 0;
    ReadPCIConfig32(bus, devfn, kFunction1Enable, &kept);
    WritePCIConfig32(bus, devfn, kFunction1Enable, kept | 1u);
    access(static_cast<std::uint8_t>(devfn | 1u));
    WritePCIConfig32(bus, devfn, kFunction1Enable, kept);
}

}  // namespace

std::uint32_t ReadNBFunction1Register(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg)
{
    std::uint32_t value = 0;
    WithFunction1(bus, devfn, [&](std::uint8_t function1) {
        ReadPCIConfig32(bus, function1, reg & 0xFC, &value);
    });
    return value;
}

void WriteNBFunction1Register(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg,
                              std::uint32_t value)
{
    WithFunction1(bus, devfn, [&](std::uint8_t function1) {
        WritePCIConfig32(bus, function1, reg & 0xFC, value);
    });
}

std::uint32_t ReadNBIndexRegister(std::uint32_t index)
{
    std::uint32_t kept = 0;
    std::uint32_t value = 0;
    ReadPCIConfig32(0, 0, kIndex, &kept);
    WritePCIConfig32(0, 0, kIndex, index);
    ReadPCIConfig32(0, 0, kData, &value);
    WritePCIConfig32(0, 0, kIndex, kept);
    return value;
}

void WriteNBIndexRegister(std::uint32_t index, std::uint32_t value)
{
    std::uint32_t kept = 0;
    ReadPCIConfig32(0, 0, kIndex, &kept);
    WritePCIConfig32(0, 0, kIndex, index | kIndexWriteEnable);
    WritePCIConfig32(0, 0, kData, value);
    WritePCIConfig32(0, 0, kIndex, kept);
}

}  // namespace northbridge
