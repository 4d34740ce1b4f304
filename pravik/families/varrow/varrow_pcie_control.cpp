#include "pravik/families/varrow/varrow_pcie_control.h"

#include <iterator>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kIndexRegister = 0xE;
constexpr std::uint32_t kPCIESpace = 0x01400000;
constexpr std::uint32_t kPortSpace = 0x10010000;

constexpr std::uint32_t kDebugControlItem = 0;
constexpr std::uint32_t kCounterReset = 0x12;
constexpr std::uint32_t kCounterResetBit = 1u << 0;

constexpr std::uint32_t kFirstGen = 1;
constexpr std::uint32_t kLastGen = 3;
constexpr std::uint32_t kSpeedControl = 0xA4;
constexpr std::uint32_t kGen2Enable = 1u << 0;
constexpr std::uint32_t kGen3Enable = 1u << 1;
constexpr std::uint32_t kSpeedPrepare = 1u << 2;
constexpr unsigned kTargetShift = 3;
constexpr std::uint32_t kTargetField = 0x3u << kTargetShift;
constexpr std::uint32_t kRequestChange = 1u << 9;
constexpr unsigned kSpeedCodeShift = 13;
constexpr std::uint32_t kSpeedCodeBits = 0x3;
constexpr std::uint32_t kSpeedPolls = 1000;

constexpr std::uint32_t kWidthControl = 0xA2;
constexpr std::uint32_t kWidthCodeBits = 0x7;
constexpr std::uint32_t kWidthTrigger = 1u << 8;
constexpr unsigned kCurrentWidthShift = 4;
constexpr std::uint32_t kWidthBit10 = 1u << 10;
constexpr std::uint32_t kWidthBit12 = 1u << 12;
constexpr std::uint32_t kWidthBit13 = 1u << 13;
constexpr std::uint32_t kUnsupportedMethod = 1;
constexpr std::uint32_t kWidthByRequest = 2;
constexpr std::uint32_t kLanes[] = {1, 2, 4, 8, 12, 16};  // width codes 1 to 6

// The width code of the lane count; 0 for a count the link cannot have.
std::uint32_t LaneCode(std::uint32_t lanes)
{
    for (std::uint32_t code = 0; code < std::size(kLanes); ++code) {
        if (kLanes[code] == lanes) {
            return code + 1;
        }
    }
    return 0;
}

}  // namespace

std::uint32_t CVarrowPCIEControl::ReadPCIEIndReg(std::uint32_t reg)
{
    return ReadIndirect(kIndexRegister, kPCIESpace | reg);
}

void CVarrowPCIEControl::WritePCIEIndReg(std::uint32_t reg, std::uint32_t value)
{
    WriteIndirect(kIndexRegister, kPCIESpace | reg, value);
}

std::uint32_t CVarrowPCIEControl::ReadPCIEPortReg(std::uint32_t reg)
{
    return ReadIndirect(kIndexRegister, kPortSpace | reg);
}

void CVarrowPCIEControl::WritePCIEPortReg(std::uint32_t reg, std::uint32_t value)
{
    WriteIndirect(kIndexRegister, kPortSpace | reg, value);
}

std::uint32_t CVarrowPCIEControl::SetDebugControl(std::uint32_t code, std::uint32_t value)
{
    return code == kDebugControlItem ? 0 : CFVPCIEControl::SetDebugControl(code, value);
}

bool CVarrowPCIEControl::ResetPCIECounters()
{
    const std::uint32_t value = ReadPCIEIndReg(kCounterReset);
    WritePCIEIndReg(kCounterReset, value ^ kCounterResetBit);
    WritePCIEIndReg(kCounterReset, value);
    return true;
}

std::uint32_t CVarrowPCIEControl::AwaitSpeedCode(std::uint32_t code, bool* reached)
{
    std::uint32_t value = 0;
    *reached = false;
    for (std::uint32_t poll = 0; poll < kSpeedPolls && !*reached; ++poll) {
        value = ReadPCIEPortReg(kSpeedControl);
        *reached = ((value >> kSpeedCodeShift) & kSpeedCodeBits) == code;
    }
    return value;
}

bool CVarrowPCIEControl::SetLinkSpeed(std::uint32_t gen)
{
    if (gen < kFirstGen || gen > kLastGen) {
        Error() << "CVarrowPCIEControl::SetLinkSpeed() - requested speed not supported : "
                << std::dec << gen << std::endl;
        return false;
    }
    if (GetLinkSpeed() == gen) {
        Debug() << "CVarrowPCIEControl::SetLinkSpeed() - already at requested speed : " << std::dec
                << gen << std::endl;
        return true;
    }
    const std::uint32_t code = gen - 1;
    ChangeSpeedControl(1u << 6, (1u << 5) | (1u << 8));
    if (!SetTargetSpeeds(gen, "CVarrowPCIEControl")) {
        return false;
    }
    if (code != 0) {
        ChangeSpeedControl(0, code == 2 ? kGen3Enable : kGen2Enable);
    }
    ChangeSpeedControl(0, kSpeedPrepare);
    ChangeSpeedControl(kTargetField, code << kTargetShift);
    ChangeSpeedControl(0, kRequestChange);
    bool reached = false;
    const std::uint32_t value = AwaitSpeedCode(code, &reached);
    if (!reached) {
        Error() << "CVarrowPCIEControl::SetLinkSpeed - Link speed not GEN" << std::dec << gen
                << " after change." << std::endl;
    }
    if ((value & kRequestChange) != 0) {
        Error() << "CVarrowPCIEControl::SetLinkSpeed - Link speed change completion not detected."
                << std::endl;
        return false;
    }
    return reached;
}

bool CVarrowPCIEControl::SetLinkWidth(std::uint32_t lanes, std::uint32_t method)
{
    const std::uint32_t code = LaneCode(lanes);
    if (method == kUnsupportedMethod || code == 0) {
        Error() << "CVarrowPCIEControl::SetLinkWidth - Link width change of " << std::dec << lanes
                << " lanes by method " << method << " not supported." << std::endl;
        return false;
    }
    const std::uint32_t mode = ReadPCIEPortReg(kWidthControl);
    WritePCIEPortReg(kWidthControl, method == kWidthByRequest
                                        ? (mode & ~kWidthBit13) | kWidthBit10 | kWidthBit12
                                        : (mode & ~(kWidthBit10 | kWidthBit12)) | kWidthBit13);
    WritePCIEPortReg(kWidthControl,
                     (ReadPCIEPortReg(kWidthControl) & ~kWidthCodeBits) | code | kWidthTrigger);
    return ((ReadPCIEPortReg(kWidthControl) >> kCurrentWidthShift) & kWidthCodeBits) == code;
}
