// The host's registry (the power-state store of the virtual registry), the "kivo.cfg" defaults
// and the display-configuration override around them.
#include <iostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/registry_store.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/files.h"
#include "pravik/powerstate/host/device_host_callbacks.h"
#include "pravik/powerstate/host/kivo_config.h"

namespace pravik::powerstate::host {

namespace {

constexpr int kPowerStateStore = 0;
// A larger "kivo.cfg" is not read.
constexpr std::uint64_t kMaxConfigBytes = 1024 * 1024;

// One process-wide override for all devices, off at start.
struct DisplayConfigOverride {
    bool active = false;
    std::uint32_t displayCount = 0;
    std::uint32_t minEngineClock = 0;
    std::uint32_t minMemoryClock = 0;
};

DisplayConfigOverride& Override()
{
    static DisplayConfigOverride displayOverride;
    return displayOverride;
}

void PrintConfigBanner()
{
    std::cout << "\n===================================================\n"
              << "| WARNING! Using kivo.cfg to load default values! |\n"
              << "===================================================\n\n"
              << std::flush;
}

WM_Result DisplayCount(const KIVO_Context* context, const char* callback, std::uint32_t* count)
{
    if (Override().active) {
        *count = Override().displayCount;
        return WM_Result_OK;
    }
    auto warning = Warning();
    warning << callback << " - WARNING - not implemented!!!" << std::endl;
    CGraphicsDevice* device = DeviceOf(context);
    *count = device != nullptr && !IsVarrowDevice(device) ? 1 : 0;
    warning << callback
            << "() - KIVO call not implemented, assumes 1 active display device if supported "
               "devices are found. Needs to be reviewed!"
            << std::endl;
    return WM_Result_OK;
}

// The first of the context's display entries that is active and, when index is given, drives
// that controller.
const KIVO_DisplayEntry* ActiveDisplay(const KIVO_Context* context, const std::uint32_t* index)
{
    if (context == nullptr || context->displayList == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < context->displayControllerCount; ++i) {
        const KIVO_DisplayEntry& entry = context->displayList[i];
        if (entry.active != 0 && (index == nullptr || entry.controllerIndex == *index)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

WM_Result ReadRegistry(KIVO_Context* /*context*/, const char* key, std::uint32_t* value,
                       std::uint32_t defaultValue)
{
    Debug() << "KIVO_ReadRegistry - reading key = " << key << std::endl;
    std::uint32_t read = 0;
    if (!GetRegistryStore(kPowerStateStore)->ReadValue(key, &read, defaultValue)) {
        Error() << "PRAVIK_ERROR : KIVO_ReadRegistry - key reading failed!!" << std::endl;
        return WM_Result_Failed;
    }
    *value = read;
    Debug() << "KIVO_ReadRegistry - val = " << std::dec << read << std::endl;
    return WM_Result_OK;
}

WM_Result WriteRegistry(KIVO_Context* /*context*/, const char* key, std::uint32_t value)
{
    Debug() << "KIVO_WriteRegistry - writing key = " << key << std::endl;
    if (!GetRegistryStore(kPowerStateStore)->WriteValue(key, value)) {
        Debug() << "PRAVIK_ERROR : KIVO_WriteRegistry - key write failed!!" << std::endl;
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

// Binary values are not kept by this host's registry.
WM_Result GetRegistrySize(KIVO_Context* /*context*/, const char* key, std::uint32_t* size)
{
    Debug() << "KIVO_GetRegistrySize - key = " << key << std::endl;
    Warning() << "KIVO_GetRegistrySize() - KIVO call not implemented !!!" << std::endl;
    *size = 4;
    return WM_Result_Failed;
}

WM_Result ReadRegistryBytes(KIVO_Context* /*context*/, const char* key, void* /*buffer*/,
                            std::uint32_t /*size*/)
{
    Debug() << "KIVO_ReadRegistryBytes - key = " << key << std::endl;
    Warning() << "KIVO_ReadRegistryBytes() - KIVO call not implemented !!!" << std::endl;
    return WM_Result_Failed;
}

WM_Result LoadConfigDefaults(KIVO_Context* /*context*/, KIVO_ConfigDefaults* defaults)
{
    *defaults = KIVO_ConfigDefaults{};
    std::string text;
    std::string error;
    if (platform::ReadWholeFile(kKivoConfigFileName, kMaxConfigBytes, &text, &error)) {
        PrintConfigBanner();
        *defaults = ParseKivoConfig(text);
    }
    if (Override().active) {
        defaults->minEngineClock = Override().minEngineClock;
        defaults->minMemoryClock = Override().minMemoryClock;
    }
    return WM_Result_OK;
}

int SetDisplayConfigOverride(std::uint32_t displayCount, std::uint32_t minEngineClock,
                             std::uint32_t minMemoryClock)
{
    Override() = {true, displayCount, minEngineClock, minMemoryClock};
    return 1;
}

int ClearDisplayConfigOverride()
{
    Override().active = false;
    return 1;
}

int SwapVBlankTime(KIVO_Context* context, std::uint32_t* value)
{
    std::swap(context->vblankTime, *value);
    return 1;
}

WM_Result GetNumberOfActiveDisplays(KIVO_Context* context, std::uint32_t* count)
{
    return DisplayCount(context, "KIVO_GetNumberOfActiveDisplays", count);
}

WM_Result GetNumberOfTurnedOnDisplays(KIVO_Context* context, std::uint32_t* count)
{
    return DisplayCount(context, "KIVO_GetNumberOfTurnedOnDisplays", count);
}

WM_Result GetActiveControllerIndex(KIVO_Context* context, std::uint32_t* index)
{
    *index = 0;
    Warning() << "KIVO_GetActiveControllerIndex - Not Verified!" << std::endl;
    if (const KIVO_DisplayEntry* entry = ActiveDisplay(context, nullptr)) {
        *index = entry->controllerIndex;
    }
    return WM_Result_OK;
}

int IsControllerIndexActive(KIVO_Context* context, std::uint32_t index)
{
    Warning() << "KIVO_IsControllerIndexActive - Not Verified!" << std::endl;
    return ActiveDisplay(context, &index) != nullptr;
}

}  // namespace pravik::powerstate::host
