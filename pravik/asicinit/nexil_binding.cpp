/*
 * Runs the ASIC initialisation from one caller-filled record as a fixed chain: context set-up,
 * adapter access, ASIC init, post-init and finish. Each stage works on the context the record
 * carries and runs only when the one before it returned NEXIL_OK, so the result is true only when
 * all of them succeed. A scope object keeps the record's device current for the callbacks through
 * the whole chain and drops it on the way out.
 */
#include "pravik/asicinit/nexil_binding.h"

#include "pravik/asicinit/dravo_callbacks.h"
#include "pravik/asicinit/host.h"

namespace {

constexpr std::uint32_t kPrimaryDisplay = 1;

// Clears the callbacks' device and the run's host memory when the run ends.
class RunScope {
public:
    explicit RunScope(CGraphicsDevice* device) { DRAVO_SetCurrentDevice(device); }
    ~RunScope()
    {
        // Runs on the early returns too, so a failed stage leaves no device set.
        DRAVO_SetCurrentDevice(nullptr);
        pravik::asicinit::ReleaseRunMemory();
    }

    // A copy's destructor would clear the device while the run still needs it.
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

Nexil_AsicInitRecord AsicInitRecordOf(const Nexil_InitRecord& record, std::uint32_t flags)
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
    return asicInit;
}

}  // namespace

bool Nexil_Initialize(const Nexil_InitRecord* record)
{
    Nexil_AdapterInfo adapterInfo{};
    adapterInfo.words[0] = NEXIL_ADAPTER_INFO_SIZE;
    DRAVO_CallbackTable callbacks{};
    DRAVO_FillCallbackTable(&callbacks);
    const std::uint32_t flags = record->primaryDisplay != 0 ? kPrimaryDisplay : 0;
    const Nexil_CallbackInfo callbackInfo{NEXIL_CALLBACK_INFO_SIZE, 0,          record->deviceId,
                                          record->busNumber,        &callbacks, flags};
    // Has to precede the context call, which is the first to receive the callback table.
    RunScope scope(record->device);
    Nexil_Context* context = record->context;
    if (Nexil_InitializeContext(context, &adapterInfo, &callbackInfo) != NEXIL_OK) {
        return false;
    }
    // The access record takes only the low 16 bits of the I/O base: 0x1E000 becomes 0xE000.
    const Nexil_AdapterAccess access{NEXIL_ADAPTER_ACCESS_SIZE, record->mappedRegisterBase,
                                     static_cast<std::uint32_t>(record->ioBase & 0xFFFF),
                                     record->image};
    if (Nexil_SetupAdapterAccess(context, &access) != NEXIL_OK) {
        return false;
    }
    const Nexil_AsicInitRecord asicInit = AsicInitRecordOf(*record, flags);
    if (Nexil_AsicInit(context, &asicInit) != NEXIL_OK) {
        return false;
    }
    // Low half first: 0x1E0000000 gives {0xE0000000, 0x1}.
    const std::uint32_t aperture[2] = {
        static_cast<std::uint32_t>(asicInit.memoryApertureBase),
        static_cast<std::uint32_t>(asicInit.memoryApertureBase >> 32)};
    if (Nexil_PostAsicInit(context, static_cast<std::uint32_t>(record->mappedRegisterBase),
                           aperture) != NEXIL_OK) {
        return false;
    }
    return Nexil_FinishAsicInit(context) == NEXIL_OK;
}
