// The host's waits: on a register of the instance's device and on its memory controller.
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/powerstate/host/device_host_callbacks.h"

namespace pravik::powerstate::host {

namespace {

constexpr std::uint32_t kFirstTries = 1000;
constexpr std::uint32_t kSecondTries = 2000;
constexpr std::uint32_t kTargetAndProfileIndex = 0x798;
constexpr std::uint32_t kTargetAndProfileIndex1 = 0x874;
// A wait on this register repeats the target and profile lines after its second try.
constexpr std::uint32_t kProfiledRegister = 0x8C;
constexpr std::uint32_t kMCIdlePolls = 1000;
constexpr std::uint32_t kPollMicroseconds = 1000;

struct RegisterWait {
    const char* name;
    CGraphicsDevice::WaitMode mode;
    bool logsArguments;
};

// A "<name> - <what><value>" line, its text built only when the stream writes it.
void NamedHexLine(std::ostream& out, const char* name, const char* what, std::uint32_t value)
{
    if (out) {
        HexLine(out, (std::string(name) + " - " + what).c_str(), value);
    }
}

void LogTargetAndProfile(CGraphicsDevice& device)
{
    auto debug = Debug();
    HexLine(debug, "TARGET_AND_PROFILE_INDEX  = 0x", device.MMRegRead32(kTargetAndProfileIndex));
    HexLine(debug, "TARGET_AND_PROFILE_INDEX1 = 0x", device.MMRegRead32(kTargetAndProfileIndex1));
}

// One try of WaitForRegister, then its after and outcome lines.
bool TryWait(const RegisterWait& wait, CGraphicsDevice& device, std::uint32_t index,
             std::uint32_t mask, std::uint32_t value, std::uint32_t tries)
{
    auto debug = Debug();
    const bool met = device.WaitForRegister(index, value, mask, tries, wait.mode);
    NamedHexLine(debug, wait.name, "after polling = 0x", device.MMRegRead32(index));
    debug << wait.name << " - Status = " << std::dec << (met ? 1 : 0) << std::endl;
    return met;
}

// About a second, then about two more: 1, or 2 when the register never matched.
WM_Result Wait(const KIVO_Context* context, const RegisterWait& wait, std::uint32_t index,
               std::uint32_t mask, std::uint32_t value)
{
    CGraphicsDevice* device = DeviceFor(context, wait.name);
    if (device == nullptr) {
        return WM_Result_Failed;
    }
    auto debug = Debug();
    if (wait.logsArguments) {
        NamedHexLine(debug, wait.name, "reg = 0x", index);
        NamedHexLine(debug, wait.name, "mask = 0x", mask);
        NamedHexLine(debug, wait.name, "value = 0x", value);
    }
    NamedHexLine(debug, wait.name, "current value = 0x", device->MMRegRead32(index));
    const bool first = TryWait(wait, *device, index, mask, value, kFirstTries);
    LogTargetAndProfile(*device);
    if (first) {
        return WM_Result_OK;
    }
    debug << wait.name << " - polling for 1 second failed, giving 2 more seconds" << std::endl;
    const bool second = TryWait(wait, *device, index, mask, value, kSecondTries);
    if (index == kProfiledRegister) {
        LogTargetAndProfile(*device);
    }
    return second ? WM_Result_OK : WM_Result_Failed;
}

}  // namespace

WM_Result WaitOnRegister(KIVO_Context* context, std::uint32_t index, std::uint32_t mask,
                         std::uint32_t value)
{
    return Wait(context, {"KIVO_WaitOnRegister", CGraphicsDevice::kWaitEqual, false}, index, mask,
                value);
}

WM_Result WaitOnRegisterUnequal(KIVO_Context* context, std::uint32_t index, std::uint32_t mask,
                                std::uint32_t value)
{
    return Wait(context, {"KIVO_WaitOnRegisterUnequal", CGraphicsDevice::kWaitNotEqual, true},
                index, mask, value);
}

WM_Result WaitForMCIdle(KIVO_Context* context)
{
    CGraphicsDevice* device = DeviceFor(context, "KIVO_WaitForMCIdle");
    if (device == nullptr) {
        return WM_Result_Failed;
    }
    bool idle = device->CheckMCIdle();
    for (std::uint32_t polls = 0; !idle && polls < kMCIdlePolls;) {
        device->MicroSecondDelay(kPollMicroseconds);
        if (++polls < kMCIdlePolls) {
            idle = device->CheckMCIdle();
        }
    }
    Debug() << "KIVO_WaitForMCIdle - Status = " << std::dec << (idle ? 1 : 2) << std::endl;
    return idle ? WM_Result_OK : WM_Result_Failed;
}

}  // namespace pravik::powerstate::host
