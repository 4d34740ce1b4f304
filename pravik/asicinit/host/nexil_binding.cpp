#include "pravik/asicinit/host/nexil_binding.h"

#include "pravik/asicinit/host.h"
#include "pravik/asicinit/host/dravo_callbacks.h"

namespace {

constexpr std::uint32_t kPrimaryDisplay = 1;

Nexil_AsicInitRecord AsicInitRecordOf(const Nexil_InitRecord& record, std::uint32_t flags,
                                      std::uint32_t client)
{
    Nexil_AsicInitRecord asicInit{};
    asicInit.size = NEXIL_ASIC_INIT_SIZE;
    asicInit.format = NEXIL_ASIC_INIT_FORMAT;
    asicInit.deviceId = record.deviceId;
    asicInit.flags = flags;
    asicInit.registerApertureBase = record.registerAperture;
    asicInit.registerApertureLength = record.registerApertureLength;
    asicInit.memoryApertureBase = record.memoryAperture;
    asicInit.memoryApertureLength = record.memoryApertureLength;
    asicInit.image = record.image;
    asicInit.mappedRegisterBase = record.mappedRegisterBase;
    asicInit.ioBase = record.ioBase;
    asicInit.clientHandle = client;
    return asicInit;
}

}  // namespace

bool Nexil_Initialize(const Nexil_InitRecord* record)
{
    Nexil_AdapterInfo adapterInfo{};
    adapterInfo.words[0] = NEXIL_ADAPTER_INFO_SIZE;
    const pravik::asicinit::CDravoClient client(record->device);
    DRAVO_CallbackTable callbacks{};
    DRAVO_FillCallbackTable(&callbacks);
    callbacks.clientHandle = client.Handle();
    const std::uint32_t flags = record->primaryDisplay != 0 ? kPrimaryDisplay : 0;
    const Nexil_CallbackInfo callbackInfo{
        NEXIL_CALLBACK_INFO_SIZE, client.Handle(), record->deviceId,
        record->busNumber,        &callbacks,      flags};
    Nexil_Context* context = record->context;
    if (Nexil_InitializeContext(context, &adapterInfo, &callbackInfo) != NEXIL_OK) {
        return false;
    }
    const Nexil_AdapterAccess access{NEXIL_ADAPTER_ACCESS_SIZE, record->mappedRegisterBase,
                                     static_cast<std::uint32_t>(record->ioBase & 0xFFFF),
                                     record->image};
    if (Nexil_SetupAdapterAccess(context, &access) != NEXIL_OK) {
        return false;
    }
    const Nexil_AsicInitRecord asicInit = AsicInitRecordOf(*record, flags, client.Handle());
    if (Nexil_AsicInit(context, &asicInit) != NEXIL_OK) {
        return false;
    }
    const std::uint32_t aperture[2] = {
        static_cast<std::uint32_t>(asicInit.memoryApertureBase),
        static_cast<std::uint32_t>(asicInit.memoryApertureBase >> 32)};
    if (Nexil_PostAsicInit(context, static_cast<std::uint32_t>(record->mappedRegisterBase),
                           aperture) != NEXIL_OK) {
        return false;
    }
    return Nexil_FinishAsicInit(context) == NEXIL_OK;
}
