#include "pravik/families/shared/apu/apu_did_dividers.h"

#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"

namespace pravik::apu_did {

namespace {

constexpr std::uint32_t kPllFuses = 0xC0500000;
constexpr std::uint32_t kPllOperatingFrequency = 0xE0003020;
constexpr std::uint32_t kSclkControl = 0xC050008C;
constexpr std::uint32_t kSclkStatus = 0xC0500090;
constexpr std::uint32_t kLclkControl = 0xC0500094;
constexpr std::uint32_t kLclkStatus = 0xC0500098;
constexpr std::uint32_t kCurrentDids = 0xC05000B4;

constexpr std::uint32_t kDidBits = 0x7F;
constexpr std::uint32_t kDidRequest = 1u << 8;
constexpr std::uint32_t kPllFuseBase = 16;
constexpr std::uint32_t kClockPerOperatingUnit = 10000;

constexpr std::uint8_t kNorthbridgeFunction5 = 0xC5;
constexpr std::uint32_t kNclkStatus = 0x174;
constexpr std::uint32_t kNclkBase = 4;

bool TimedOut(const char* owner, const char* clock, const char* when)
{
    Error() << owner << "::Set" << clock << "Divider() - timeout while polling " << clock
            << " status " << when << " setting " << clock << std::endl;
    return false;
}

}  // namespace

bool PollDivider(CGraphicsDevice& device, std::uint32_t status, std::uint32_t limit)
{
    for (std::uint32_t rereads = 0;; ++rereads) {
        const std::uint32_t value = device.SMUINDConfigRegRead32(status);
        if (rereads == limit) {
            return false;
        }
        if ((value & 1u) != 0) {
            return true;
        }
    }
}

bool WriteSclkDid(CGraphicsDevice& device, const char* owner, std::uint32_t limit,
                  std::uint32_t did)
{
    const std::uint32_t control = device.SMUINDConfigRegRead32(kSclkControl) & ~kDidRequest;
    device.SMUINDConfigRegWrite32(kSclkControl, control);
    if (!PollDivider(device, kSclkStatus, limit)) {
        return TimedOut(owner, "SCLK", "before");
    }
    device.SMUINDConfigRegWrite32(kSclkControl, (control & ~kDidBits) | did);
    if (!PollDivider(device, kSclkStatus, limit)) {
        return TimedOut(owner, "SCLK", "after");
    }
    return true;
}

bool WriteLclkDid(CGraphicsDevice& device, const char* owner, std::uint32_t limit,
                  std::uint32_t did)
{
    if (!PollDivider(device, kLclkStatus, limit)) {
        return TimedOut(owner, "LCLK", "before");
    }
    std::uint32_t control = device.SMUINDConfigRegRead32(kLclkControl);
    if ((control & kDidRequest) != 0) {
        const std::uint32_t current = device.SMUINDConfigRegRead32(kCurrentDids) & kDidBits;
        control = ((control & ~kDidBits) | current) & ~kDidRequest;
        device.SMUINDConfigRegWrite32(kLclkControl, control);
    }
    if (!PollDivider(device, kLclkStatus, limit)) {
        return TimedOut(owner, "LCLK", "before");
    }
    device.SMUINDConfigRegWrite32(kLclkControl, (control & ~kDidBits) | did);
    if (!PollDivider(device, kLclkStatus, limit)) {
        return TimedOut(owner, "LCLK", "after");
    }
    return true;
}

bool MainPllClock(CGraphicsDevice& device, CClockControl& control, const char* owner,
                  std::uint32_t* clock)
{
    const std::uint32_t fuses = device.SMUINDConfigRegRead32(kPllFuses);
    std::uint32_t reference = 0;
    if (!control.GetREFCLK(&reference)) {
        Error() << owner << "::GetMAINPLLCLK() - failed to obtain REFCLK" << std::endl;
        return false;
    }
    const std::uint32_t operating = device.SMUINDConfigRegRead32(kPllOperatingFrequency);
    const std::uint32_t multiplier =
        (fuses & 1u) != 0 ? Bits(fuses, 6, 1) + kPllFuseBase : kPllFuseBase;
    *clock = multiplier * reference;
    if (*clock != operating * kClockPerOperatingUnit) {
        Error() << owner
                << "::GetMAINPLLCLK() - mismatch between GCK_PLL_FUSES and MAIN_PLL_OP_FREQ : "
                << std::dec << *clock << " vs " << operating * kClockPerOperatingUnit << std::endl;
    }
    return true;
}

std::uint32_t NorthbridgeClock(CGraphicsDevice& device)
{
    std::uint32_t status = 0;
    device.GetDeviceAccess().ReadPCIConfigEx32(0, kNorthbridgeFunction5, kNclkStatus, &status);
    std::uint32_t clock = (Bits(status, 8, 3) + kNclkBase) * kClockPerOperatingUnit;
    if (Bits(status, 9, 9) != 0) {
        clock >>= 1;
    }
    return clock;
}

bool CurrentDid(CGraphicsDevice& device, const char* owner, const char* name, unsigned low,
                DecodeFunction decode, std::uint32_t* code, double* divisor)
{
    *code = Bits(device.SMUINDConfigRegRead32(kCurrentDids), low + 6, low);
    if (!decode(*code, divisor)) {
        Error() << owner << "::Get" << name << "Divider() - failed to decode divider = 0x"
                << std::hex << *code << std::dec << std::endl;
        return false;
    }
    return true;
}

}  // namespace pravik::apu_did
