/*
 * Changes the PCIe link's speed and width through port registers. A speed change sets the straps
 * and enables, then the target speeds, then the request bit, and polls for the new speed code. A
 * width change is left to the base class, with the up-configure field adjusted around it when the
 * link grows.
 */
#include "pravik/families/gorvale/gv_pcie_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kFirstGen = 1;
constexpr std::uint32_t kLastGen = 3;
constexpr std::uint32_t kGen2Strap = 0x14E0;
constexpr std::uint32_t kGen2StrapBit = 1u << 7;
constexpr std::uint32_t kGen3Strap = 0x1507;
constexpr std::uint32_t kGen3StrapBit = 1u << 0;
constexpr std::uint32_t kSpeedControl = 0xA4;
constexpr std::uint32_t kGen2Enable = 1u << 0;
constexpr std::uint32_t kGen3Enable = 1u << 1;
constexpr std::uint32_t kRequestChange = 1u << 9;
constexpr std::uint32_t kChangeControlBits = (1u << 10) | (1u << 11);
constexpr unsigned kSpeedCodeShift = 13;
constexpr std::uint32_t kSpeedCodeBits = 0x3;
constexpr std::uint32_t kLinkControl = 0xB5;
constexpr std::uint32_t kLinkControlClear = (1u << 24) | (1u << 25);
constexpr std::uint32_t kSpeedPolls = 1000;

constexpr std::uint32_t kWidthControl = 0xA2;
constexpr unsigned kUpConfigShift = 21;
constexpr std::uint32_t kUpConfigField = 0x3u << kUpConfigShift;
constexpr std::uint32_t kUpConfigFull = 3;
constexpr std::uint32_t kUpConfigDuringChange = 2;
constexpr std::uint32_t kWidthByRequest = 2;

}  // namespace

// Generation 1 needs no strap or enable bit, so it gets only the common steps. The value returned
// by the last change is the base on which SetLinkSpeed adds the request bit.
std::uint32_t CGVPCIEControl::PrepareSpeedChange(std::uint32_t gen)
{
    if (gen == 2) {
        m_pDevice->MMRegWrite32(kGen2Strap, m_pDevice->MMRegRead32(kGen2Strap) | kGen2StrapBit);
        ChangeSpeedControl(0, kGen2Enable);
    } else if (gen == 3) {
        m_pDevice->MMRegWrite32(kGen3Strap, m_pDevice->MMRegRead32(kGen3Strap) | kGen3StrapBit);
        ChangeSpeedControl(0, kGen3Enable);
    }
    ChangeSpeedControl(1u << 6, 1u << 5);
    ChangeSpeedControl(1u << 7, 1u << 8);
    WritePCIEPortReg(kLinkControl, ReadPCIEPortReg(kLinkControl) & ~kLinkControlClear);
    return ChangeSpeedControl(0, kChangeControlBits);
}

// Returns the last value read, also when the code never came, so that the caller can examine its
// other bits. The limit is 1000 reads with no pause between them.
std::uint32_t CGVPCIEControl::AwaitSpeedCode(std::uint32_t code, bool* reached)
{
    std::uint32_t value = 0;
    *reached = false;
    for (std::uint32_t poll = 0; poll < kSpeedPolls && !*reached; ++poll) {
        value = ReadPCIEPortReg(kSpeedControl);
        *reached = ((value >> kSpeedCodeShift) & kSpeedCodeBits) == code;
    }
    return value;
}

bool CGVPCIEControl::SetLinkSpeed(std::uint32_t gen)
{
    if (gen < kFirstGen || gen > kLastGen) {
        Error() << "CGVPCIEControl::SetLinkSpeed() - requested speed not supported : " << std::dec
                << gen << std::endl;
        return false;
    }
    if (GetLinkSpeed() == gen) {
        Debug() << "CGVPCIEControl::SetLinkSpeed() - already at requested speed : " << std::dec
                << gen << std::endl;
        return true;
    }
    const std::uint32_t request = PrepareSpeedChange(gen);
    if (!SetTargetSpeeds(gen, "CGVPCIEControl")) {
        return false;
    }
    // The request goes out last, when the enables and the target speeds are set.
    WritePCIEPortReg(kSpeedControl, request | kRequestChange);
    bool reached = false;
    // Speed codes count from 0, so generation 3 waits for code 2 in bits 14:13.
    const std::uint32_t value = AwaitSpeedCode(gen - 1, &reached);
    if (!reached) {
        Error() << "CGVPCIEControl::SetLinkSpeed - Link speed not GEN" << std::hex << gen
                << std::dec << " after change." << std::endl;
    }
    // The request bit is judged in the same last value, so one call can log both errors.
    if ((value & kRequestChange) != 0) {
        Error() << "CGVPCIEControl::SetLinkSpeed - Link speed change completion not detected."
                << std::endl;
        return false;
    }
    return reached;
}

bool CGVPCIEControl::SetLinkWidth(std::uint32_t lanes, std::uint32_t method)
{
    if (method != kWidthByRequest) {
        Error() << "CGVPCIEControl::SetLinkWidth - Link width change based on methods not "
                   "supported requested."
                << std::endl;
        return false;
    }
    // Keeping or reducing the width needs no change to the up-configure field.
    if (GetLinkWidth() >= lanes) {
        return CSorlenPCIEControl::SetLinkWidth(lanes, kWidthByRequest);
    }
    const std::uint32_t width = ReadPCIEPortReg(kWidthControl);
    // Only a field of 3 is lowered: bits 22:21 go from 0x600000 to 0x400000 while the width
    // changes.
    if (((width & kUpConfigField) >> kUpConfigShift) == kUpConfigFull) {
        WritePCIEPortReg(kWidthControl,
                         (width & ~kUpConfigField) | (kUpConfigDuringChange << kUpConfigShift));
    }
    const bool result = CSorlenPCIEControl::SetLinkWidth(lanes, kWidthByRequest);
    // The value read at the start is put back whether the change succeeded or not.
    WritePCIEPortReg(kWidthControl, width);
    return result;
}
