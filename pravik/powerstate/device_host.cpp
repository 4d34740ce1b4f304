#include "pravik/powerstate/device_host.h"

#include <iomanip>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/base/tool_root.h"

namespace pravik::powerstate {

namespace {

// The active device, or null after the callback's "Cannot find active device" line.
CGraphicsDevice* ActiveDeviceFor(const char* callback)
{
    CGraphicsDevice* device = toolroot::ActiveDevice();
    if (device == nullptr) {
        CToolLog::Instance()->Debug << callback << " - Error: Cannot find active device in CTool"
                                    << std::endl;
    }
    return device;
}

std::uint32_t ReadRegister(KIVO_Context* /*context*/, std::uint32_t index)
{
    CGraphicsDevice* device = ActiveDeviceFor("KIVO_ReadRegister");
    return device == nullptr ? 0 : device->MMRegRead32(index);
}

void WriteRegister(KIVO_Context* /*context*/, std::uint32_t index, std::uint32_t value)
{
    std::ostream& debug = CToolLog::Instance()->Debug;
    // The upper-case digits stay in this line; other lines keep the stream's own case.
    const std::ios_base::fmtflags flags = debug.flags();
    debug << "KIVO_WriteRegister [0x";
    FormatHexBits(debug, 32) << index * 4 << "] = 0x";
    FormatHexBits(debug, 32) << value << std::endl;
    debug.flags(flags);
    if (CGraphicsDevice* device = ActiveDeviceFor("KIVO_WriteRegister")) {
        device->MMRegWrite32(index, value);
    }
}

// The device's port offsets are 16-bit: a larger index would reach another port.
bool IsPortOffset(const char* callback, std::uint32_t index)
{
    if (index > 0xFFFF) {
        CToolLog::Instance()->Error << callback << " - Error: port offset 0x" << std::hex << index
                                    << " is out of range" << std::endl;
        return false;
    }
    return true;
}

std::uint32_t IOReadRegister(KIVO_Context* /*context*/, std::uint32_t index)
{
    CGraphicsDevice* device = ActiveDeviceFor("KIVO_IOReadRegister");
    if (device == nullptr || !IsPortOffset("KIVO_IOReadRegister", index)) {
        return 0;
    }
    return device->ReadIOReg32(static_cast<std::uint16_t>(index));
}

void IOWriteRegister(KIVO_Context* /*context*/, std::uint32_t index, std::uint32_t value)
{
    CGraphicsDevice* device = ActiveDeviceFor("KIVO_IOWriteRegister");
    if (device != nullptr && IsPortOffset("KIVO_IOWriteRegister", index)) {
        device->WriteIOReg32(static_cast<std::uint16_t>(index), value);
    }
}

// The wait is in microseconds, whatever the line's unit says.
void Delay(KIVO_Context* /*context*/, std::uint32_t microseconds)
{
    CToolLog::Instance()->Debug << "KIVO_Delay - " << std::dec << microseconds << " msec"
                                << std::endl;
    if (CGraphicsDevice* device = ActiveDeviceFor("KIVO_Delay")) {
        device->MicroSecondDelay(microseconds);
    }
}

// The library's texts carry their own line ends.
void Log(const char* text)
{
    CToolLog::Instance()->Debug << "KIVO_LOG : " << text << std::flush;
}

constexpr KIVO_HostFunctions kDeviceHost = {ReadRegister,    WriteRegister, IOReadRegister,
                                            IOWriteRegister, Delay,         Log};

}  // namespace

const KIVO_HostFunctions& DeviceHostFunctions()
{
    return kDeviceHost;
}

void InstallDeviceHost()
{
    KIVO_SetHost(&kDeviceHost);
}

std::ostream& FormatHexBits(std::ostream& out, std::uint32_t bits)
{
    return out << std::hex << std::uppercase << std::setfill('0')
               << std::setw(static_cast<int>((bits + 3) / 4));
}

}  // namespace pravik::powerstate
