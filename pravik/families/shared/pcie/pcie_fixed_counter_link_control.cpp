#include "pravik/families/shared/pcie/pcie_fixed_counter_link_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kWidthControl = 162;
constexpr std::uint32_t kWidthCodeBits = 0x7;
constexpr std::uint32_t kWidthUpdate = 1u << 7;
constexpr std::uint32_t kWidthModeBit10 = 1u << 10;
constexpr std::uint32_t kWidthModeBit11 = 1u << 11;
constexpr std::uint32_t kCounter0 = 15;
constexpr std::uint32_t kCounter1 = 14;
constexpr std::uint32_t kCounterReset = 18;
constexpr std::uint32_t kCounterResetBits = 0x7F;

}  // namespace

bool CPCIEControlUlmar::SetLinkSpeed(std::uint32_t /*speed*/)
{
    return false;
}

bool CPCIEControlUlmar::SetLinkWidth(std::uint32_t lanes, std::uint32_t mode)
{
    const std::uint32_t code = WidthCode(lanes);
    const std::uint32_t identity = m_pDevice->ReadPCIReg32(0);
    const std::uint32_t control = ReadPCIEPortReg(kWidthControl) & ~kWidthCodeBits;
    switch (mode) {
    case 0:
        return RequestWidth((control & ~(kWidthModeBit10 | kWidthModeBit11)) | code | kWidthUpdate,
                            identity);
    case 1:
        return RequestWidth((control & ~kWidthModeBit10) | code | kWidthUpdate | kWidthModeBit11,
                            identity);
    case 2:
        return RequestWidth((control & ~(kWidthUpdate | kWidthModeBit11)) | code | kWidthModeBit10,
                            identity);
    default:
        WaitForIdentity(identity);
        return false;
    }
}

std::uint32_t CPCIEControlUlmar::GetPCIECounter0()
{
    return ReadPCIEIndReg(kCounter0);
}

std::uint32_t CPCIEControlUlmar::GetPCIECounter1()
{
    return ReadPCIEIndReg(kCounter1);
}

bool CPCIEControlUlmar::ResetPCIECounters()
{
    const std::uint32_t value = ReadPCIEIndReg(kCounterReset);
    WritePCIEIndReg(kCounterReset, value ^ kCounterResetBits);
    WritePCIEIndReg(kCounterReset, value);
    return true;
}
