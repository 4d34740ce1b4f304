#include "pravik/families/shared/ravo_generation_device.h"

namespace {

constexpr std::uint32_t kPCIEIndex = 12;
constexpr std::uint32_t kPCIEData = 13;
constexpr std::uint32_t kGUIStatusRegister = 8196;
constexpr std::uint32_t kGUIBusy = 1u << 31;
constexpr std::uint32_t kMCStatusRegister = 916;
constexpr std::uint32_t kMCBusyBits = 0x3E00;

}  // namespace

std::uint32_t CRavoGenerationDevice::ReadPCIEReg32(std::uint32_t index)
{
    MMRegWrite32(kPCIEIndex, index);
    return MMRegRead32(kPCIEData);
}

void CRavoGenerationDevice::WritePCIEReg32(std::uint32_t index, std::uint32_t value)
{
    MMRegWrite32(kPCIEIndex, index);
    MMRegWrite32(kPCIEData, value);
}

bool CRavoGenerationDevice::IsGUIIdle()
{
    return (MMRegRead32(kGUIStatusRegister) & kGUIBusy) == 0;
}

bool CRavoGenerationDevice::CheckMCIdle()
{
    return (MMRegRead32(kMCStatusRegister) & kMCBusyBits) == 0;
}
