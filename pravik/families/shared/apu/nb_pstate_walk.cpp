#include "pravik/families/shared/apu/nb_pstate_walk.h"

#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint8_t kD18F5 = 0xC5;
constexpr std::uint32_t kFirstPstate = 0x160;
constexpr std::uint32_t kPstates = 4;
constexpr std::uint32_t kControl = 0x170;
constexpr std::uint32_t kStatus = 0x174;
constexpr unsigned kCurrentShift = 19;
constexpr std::uint32_t kStateBits = 0x3;
constexpr unsigned kLowShift = 3;
constexpr unsigned kHighShift = 6;
constexpr std::uint32_t kHighState = 1u << 14;
constexpr std::uint32_t kStatusForced = 1u << 0;
constexpr std::uint32_t kPolls = 1000;
constexpr std::uint32_t kSettleMicroseconds = 7;

std::uint32_t Bit(std::uint32_t value, unsigned bit)
{
    return (value >> bit) & 1u;
}

std::uint32_t VidOf(std::uint32_t value, unsigned lowShift, unsigned topBit,
                    const NbPstateVidLayout& layout)
{
    return ((value >> lowShift) & layout.lowBits) | (Bit(value, topBit) << layout.topVidBit);
}

std::uint32_t WithVid(std::uint32_t value, std::uint32_t vid, const NbPstateVidLayout& layout)
{
    const std::uint32_t kept =
        value & ~((layout.lowBits << layout.pstateLowShift) | (1u << layout.pstateTopBit));
    return kept | ((vid & layout.lowBits) << layout.pstateLowShift) |
           (Bit(vid, layout.topVidBit) << layout.pstateTopBit);
}

// Writes the control and reads the status until it shows the state of the field at shift.
void MoveTo(VoltageClientAccess& access, std::uint32_t control, unsigned shift, const char* owner,
            const char* stateName)
{
    access.Write(kControl, control);
    const std::uint32_t wanted = (control >> shift) & kStateBits;
    for (std::uint32_t read = 0; read <= kPolls; ++read) {
        if (((access.Read(kStatus) >> kCurrentShift) & kStateBits) == wanted) {
            return;
        }
    }
    Error() << owner
            << "::AdjustVDDNBFromUNB - timeout while polling for CurNbPState == " << stateName
            << std::endl;
}

std::uint32_t WithState(std::uint32_t control, unsigned shift)
{
    return (control & ~(kStateBits << shift)) | ((control & kStateBits) << shift);
}

}  // namespace

std::uint32_t NbPstateFunctionAccess::Read(std::uint32_t reg)
{
    std::uint32_t value = 0;
    m_device.GetDeviceAccess().ReadPCIConfigEx32(0, kD18F5, reg, &value);
    return value;
}

void NbPstateFunctionAccess::Write(std::uint32_t reg, std::uint32_t value)
{
    m_device.GetDeviceAccess().WritePCIConfigEx32(0, kD18F5, reg, value);
}

void NbPstateFunctionAccess::Delay(std::uint32_t microseconds)
{
    m_device.MicroSecondDelay(microseconds);
}

std::uint32_t NbPstateStatusVid(VoltageClientAccess& access, const NbPstateVidLayout& layout)
{
    return VidOf(access.Read(kStatus), layout.statusLowShift, layout.statusTopBit, layout);
}

std::uint32_t VidOfCurrentNbPstate(VoltageClientAccess& access, const NbPstateVidLayout& layout,
                                   const char* owner)
{
    const std::uint32_t state = (access.Read(kStatus) >> kCurrentShift) & kStateBits;
    const std::uint32_t vid = VidOf(access.Read(kFirstPstate + 4 * state), layout.pstateLowShift,
                                    layout.pstateTopBit, layout);
    Debug() << owner << "::SVIDFromUNB() - svid = 0x" << std::hex << vid << std::dec << std::endl;
    return vid;
}

// With the status's bit 0 set the control's own low and high states are taken; otherwise both
// become the state of its bits 1:0 first.
bool WalkNbPstatesToVid(VoltageClientAccess& access, const NbPstateVidLayout& layout,
                        const char* owner, std::uint32_t vid, std::uint32_t clearedControl)
{
    Debug() << owner << "::AdjustVDDNBFromUNB() - svid = 0x" << std::hex << vid << std::dec
            << std::endl;
    for (std::uint32_t state = 0; state < kPstates; ++state) {
        const std::uint32_t reg = kFirstPstate + 4 * state;
        access.Write(reg, WithVid(access.Read(reg), vid, layout));
    }
    const std::uint32_t original = access.Read(kControl);
    const std::uint32_t status = access.Read(kStatus);
    std::uint32_t control = original & ~clearedControl;
    const bool forced = (status & kStatusForced) != 0;
    if (!forced) {
        control = WithState(control, kLowShift);
    }
    MoveTo(access, control, kLowShift, owner, "NbPStateLo");
    if (!forced) {
        control = WithState(control, kHighShift);
    }
    MoveTo(access, control | kHighState, kHighShift, owner, "NbPStateHi");
    access.Write(kControl, original);
    access.Delay(kSettleMicroseconds);
    const std::uint32_t current = NbPstateStatusVid(access, layout);
    Debug() << owner << "::SVIDFromUNB() - svid = 0x" << std::hex << current << std::dec
            << std::endl;
    if (current == vid) {
        return true;
    }
    Error() << owner << "::AdjustVDDNBFromUNB - failed to force UNB SVID to target = 0x" << std::hex
            << vid << ", current svid = 0x" << current << std::dec << std::endl;
    return false;
}
