// Exports that work on a whole device.
#include <cstdint>
#include <ostream>

#include "pravik/asicinit/nexil_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/export_frame.h"
#include "pravik/frame/pravik_device.h"

namespace {

constexpr std::uint32_t kCommandRegister = 0x04;
constexpr std::uint8_t kDecodingEnables = 0x07;

std::ostream& Error()
{
    return CToolLog::Instance()->Error;
}

// The ASIC initialisation through the device's Nexil control.
ExportResult RunNexil(CGraphicsDevice* device, bool force, bool markOnly, const char* failure)
{
    CNexilControl* nexil = device->GetNexilControl();
    if (nexil == nullptr) {
        Error() << "PRAVIK_InitializeDevice() : Nexil Control not available, failed to perform "
                   "Nexil initialization."
                << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    if (!nexil->NexilInit(force, markOnly)) {
        Error() << failure << std::endl;
        return PRAVIK_RESULT_FAILED;
    }
    return PRAVIK_RESULT_OK;
}

ExportResult InitializeDevice(CGraphicsDevice* device, std::uint32_t flags)
{
    constexpr const char* kInitFailed = "PRAVIK_InitializeDevice() : Nexil initialization failed.";
    const bool force = (flags & PRAVIK_INIT_FORCE) != 0;
    if ((flags & PRAVIK_INIT_POST_IF_NEEDED) != 0 && !device->PostASICIfNeeded()) {
        return PRAVIK_RESULT_FAILED;
    }
    if ((flags & PRAVIK_INIT_ENABLE_DECODING) != 0) {
        device->WritePCIReg8(
            kCommandRegister,
            static_cast<std::uint8_t>(device->ReadPCIReg8(kCommandRegister) | kDecodingEnables));
    }
    if ((flags & PRAVIK_INIT_MARK_ONLY) != 0) {
        return RunNexil(device, false, true,
                        "PRAVIK_InitializeDevice() : Dummy Nexil initialization failed.");
    }
    if ((flags & PRAVIK_INIT_ASIC) != 0) {
        return RunNexil(device, force, false, kInitFailed);
    }
    if ((flags & PRAVIK_INIT_FOR_WATTMODE) != 0) {
        if (device->IsNexilInitRequired()) {
            return RunNexil(device, force, false, kInitFailed);
        }
        CToolLog::Instance()->Debug << "PRAVIK_InitializeDevice() : NexilInitForWattmode is NOT "
                                       "Supported ."
                                    << std::endl;
    }
    return PRAVIK_RESULT_OK;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_InitializeDevice(DeviceHandle handle, uint32_t flags)
try {
    CGraphicsDevice* device = pravik::ActivateDevice(handle, "PRAVIK_InitializeDevice");
    if (device == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    return pravik::HandleKindA("PRAVIK_InitializeDevice() : unexpected error occurred -  ",
                               [&] { return InitializeDevice(device, flags); });
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
