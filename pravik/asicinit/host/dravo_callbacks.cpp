#include "pravik/asicinit/host/dravo_callbacks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "pravik/base/callback_barrier.h"
#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/registry_store.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/platform/mapped_memory.h"

namespace {

using pravik::asicinit::CDravoClient;

constexpr std::uint32_t kOk = 0;
constexpr std::uint32_t kFailed = 1;
constexpr std::uint32_t kBadRequest = 2;
constexpr std::uint32_t kPollAttempts = 101;
constexpr std::uint32_t kPollTimedOut = 118;

// The stubs of the slots the binding does not serve: a Warning line and a fixed answer.
struct StubSlot {
    DRAVO_Callback DRAVO_CallbackTable::*slot;
    const char* name;
    std::uint32_t result;
};

constexpr StubSlot kStubs[] = {
    {&DRAVO_CallbackTable::mapPhysicalSpace, "DRAVO_MapPhysicalSpace", 1},
    {&DRAVO_CallbackTable::unMapVirtualSpace, "DRAVO_UnMapVirtualSpace", 1},
    {&DRAVO_CallbackTable::saveFloatPointState, "DRAVO_SaveFloatPointState", 1},
    {&DRAVO_CallbackTable::restoreFloatPointState, "DRAVO_RestoreFloatPointState", 1},
    {&DRAVO_CallbackTable::waitForGUIIdle, "DRAVO_WaitForGUIIdle", 1},
    {&DRAVO_CallbackTable::waitForMCIdle, "DRAVO_WaitForMCIdle", 1},
    {&DRAVO_CallbackTable::execBiosTable, "DRAVO_ExecBiosTable", 1},
    {&DRAVO_CallbackTable::queryTableRevision, "DRAVO_QueryTableRevision", 1},
    {&DRAVO_CallbackTable::querySystemInfo, "DRAVO_QuerySystemInfo", 1},
    {&DRAVO_CallbackTable::miniportCapEnabled, "DRAVO_bMiniportCapEnabled", 0},
    {&DRAVO_CallbackTable::biosInt10, "DRAVO_BiosInt10", 1},
    {&DRAVO_CallbackTable::signalEvent, "DRAVO_SignalEvent", 1},
    {&DRAVO_CallbackTable::mapToGartSpace, "DRAVO_MapToGartSpace", 1},
    {&DRAVO_CallbackTable::unmapFromGartSpace, "DRAVO_UnmapFromGartSpace", 1},
    {&DRAVO_CallbackTable::copyMemory, "DRAVO_CopyMemory", 1},
    {&DRAVO_CallbackTable::zeroMemory, "DRAVO_ZeroMemory", 1},
    {&DRAVO_CallbackTable::setMessageCode, "DRAVO_SetMessageCode", 1},
    {&DRAVO_CallbackTable::modifyRegister, "DRAVO_ModifyRegister", 1},
    {&DRAVO_CallbackTable::notifyModeChange, "DRAVO_NotifyModeChange", 1},
    {&DRAVO_CallbackTable::programConfigBar, "DRAVO_ProgramConfigBar", 1},
    {&DRAVO_CallbackTable::irqAccess, "DRAVO_IRQAccessWrapper", 1},
    {&DRAVO_CallbackTable::irqAccess2, "DRAVO_IRQAccess2Wrapper", 1},
    {&DRAVO_CallbackTable::recordSystemAccess, "DRAVO_eRecordSystemAccess", 1},
    {&DRAVO_CallbackTable::recordErrorMessage, "DRAVO_eRecordErrorMessage", 1},
    {&DRAVO_CallbackTable::irqAssertInterrupt, "DRAVO_IRQAssertInterrupt", 1},
    {&DRAVO_CallbackTable::assertTimerCallback, "DRAVO_AssertTimerCallback", 1},
    {&DRAVO_CallbackTable::accessSpinlock, "DRAVO_AccessDRAVOSpinlock", 1},
    {&DRAVO_CallbackTable::interpretAddress, "DRAVO_InterpretAddress", 1},
    {&DRAVO_CallbackTable::accessEvent, "DRAVO_AccessEvent", 1},
    {&DRAVO_CallbackTable::executeDMA, "DRAVO_ExecuteDMA", 1},
    {&DRAVO_CallbackTable::mapPcieExtendedConfigSpace, "DRAVO_MapPcieExtendedConfigSpace", 1},
    {&DRAVO_CallbackTable::queryASICState, "DRAVO_QueryASICState", 1},
    {&DRAVO_CallbackTable::owqObtain, "Nexil_OWQObtain", 1},
    {&DRAVO_CallbackTable::exclusiveProtectCallback, "DRAVO_ExclusiveProtectCallback", 1},
    {&DRAVO_CallbackTable::getMemoryAddressList, "DRAVO_GetMemoryAddressList", 1},
    {&DRAVO_CallbackTable::allocateMemoryInDescriptor, "DRAVO_AllocateMemoryInDescriptor", 1},
    {&DRAVO_CallbackTable::freeMemoryInDescriptor, "DRAVO_FreeMemoryInDescriptor", 1},
    {&DRAVO_CallbackTable::shareMemory, "DRAVO_ShareMemory", 1},
    {&DRAVO_CallbackTable::unShareMemory, "DRAVO_UnShareMemory", 1},
    {&DRAVO_CallbackTable::lockMemory, "DRAVO_LockMemory", 1},
    {&DRAVO_CallbackTable::unLockMemory, "DRAVO_UnLockMemory", 1},
    {&DRAVO_CallbackTable::getProcessID, "DRAVO_GetProcessID", 1},
    {&DRAVO_CallbackTable::evalAcpiMethod, "DRAVO_EvalAcpiMethod", 1},
    {&DRAVO_CallbackTable::getVirtualAddressInDescriptor, "DRAVO_GetVirtualAddressInDescriptor", 1},
    {&DRAVO_CallbackTable::freeVirtualAddressInDescriptor, "DRAVO_FreeVirtualAddressInDescriptor",
     1},
    {&DRAVO_CallbackTable::interlockedList, "DRAVO_InterlockedList", 1},
    {&DRAVO_CallbackTable::lookasideList, "DRAVO_LookasideList", 1},
    {&DRAVO_CallbackTable::dpc, "DRAVO_Dpc", 1},
    {&DRAVO_CallbackTable::kernelEvent, "DRAVO_KernelEvent", 1},
    {&DRAVO_CallbackTable::kernelMutex, "DRAVO_KernelMutex", 1},
    {&DRAVO_CallbackTable::workerThread, "DRAVO_WorkerThread", 1},
    {&DRAVO_CallbackTable::systemTimestamp, "DRAVO_SystemTimestamp", 0},
    {&DRAVO_CallbackTable::getExecutionLevel, "DRAVO_GetExecutionLevel", 0},
    {&DRAVO_CallbackTable::interlockedCompareExchange, "DRAVO_InterlockedCompareExchange", 0},
    {&DRAVO_CallbackTable::interlockedExchange, "DRAVO_InterlockedExchange", 0},
    {&DRAVO_CallbackTable::interlockedExchangeAdd, "DRAVO_InterlockedExchangeAdd", 0},
    {&DRAVO_CallbackTable::interlockedIncrement, "DRAVO_InterlockedIncrement", 0},
    {&DRAVO_CallbackTable::interlockedDecrement, "DRAVO_InterlockedDecrement", 0},
    {&DRAVO_CallbackTable::interlockedCompareExchangePointer,
     "DRAVO_InterlockedCompareExchangePointer", 0},
    {&DRAVO_CallbackTable::interlockedExchangePointer, "DRAVO_InterlockedExchangePointer", 0},
    {&DRAVO_CallbackTable::spinLock, "DRAVO_SpinLock", 1},
    {&DRAVO_CallbackTable::shutdownSystem, "DRAVO_ShutdownSystem", 1},
    {&DRAVO_CallbackTable::setDevicePowerState, "DRAVO_SetDevicePowerState", 1},
    {&DRAVO_CallbackTable::allocateContiguousMemory, "DRAVO_AllocateContiguousMemory", 1},
    {&DRAVO_CallbackTable::freeContiguousMemory, "DRAVO_FreeContiguousMemory", 1},
    {&DRAVO_CallbackTable::acquireOperationPermission, "DRAVO_AcquireOperationPermission", 1},
    {&DRAVO_CallbackTable::releaseOperationPermission, "DRAVO_ReleaseOperationPermission", 1},
    {&DRAVO_CallbackTable::multiVPUQueryP2PFlushCommand, "DRAVO_MultiVPUQueryP2PFlushCommand", 1},
    {&DRAVO_CallbackTable::readFile, "DRAVO_ReadFile", 1},
    {&DRAVO_CallbackTable::debugBreakWithStatus, "DRAVO_DebugBreakWithStatus", 1},
    {&DRAVO_CallbackTable::suspendThread, "DRAVO_SuspendThread", 1},
    {&DRAVO_CallbackTable::createUUID, "DRAVO_CreateUUID", 1},
    {&DRAVO_CallbackTable::debugPrintEx, "DRAVO_DebugPrintEx", 1},
    {&DRAVO_CallbackTable::gpuPowerControl, "DRAVO_GPUPowerControl", 1},
};

template <std::size_t Index>
std::uint32_t NotImplemented(std::uint32_t /*client*/, void* /*request*/) noexcept
{
    return pravik::RunBarred<kFailed>(kStubs[Index].name, [] {
        Warning() << kStubs[Index].name << "() - not implemented" << std::endl;
        return kStubs[Index].result;
    });
}

// The live clients by handle.
std::map<std::uint32_t, CDravoClient*>& Clients()
{
    static std::map<std::uint32_t, CDravoClient*> clients;
    return clients;
}

// A handle no live client has, never 0.
std::uint32_t FreeHandle()
{
    static std::uint32_t next = 0;
    do {
        ++next;
    } while (next == 0 || Clients().count(next) != 0);
    return next;
}

CGraphicsDevice* DeviceOf(std::uint32_t client)
{
    const CDravoClient* known = CDravoClient::Find(client);
    return known != nullptr ? known->Device() : nullptr;
}

template <std::size_t... Index>
constexpr std::array<DRAVO_Callback, sizeof...(Index)> MakeStubs(std::index_sequence<Index...>)
{
    return {&NotImplemented<Index>...};
}

constexpr auto kStubFunctions = MakeStubs(std::make_index_sequence<std::size(kStubs)>());

pravik::CPCIDevice* FindFunction(std::uint32_t bus, std::uint32_t devfn)
{
    return pravik::CPCIDeviceManager::Instance()->FindDevice(static_cast<std::uint8_t>(bus),
                                                             static_cast<std::uint8_t>(devfn >> 3),
                                                             static_cast<std::uint8_t>(devfn & 7));
}

// One piece of a configuration transfer of the value's width, through the access's read or
// write of that width; false when the access failed.
template <typename Value>
bool TransferValue(CDeviceAccess& access, bool write, std::uint32_t bus, std::uint8_t devfn,
                   std::uint32_t reg, std::uint8_t* bytes,
                   bool (CDeviceAccess::*writeOne)(std::uint32_t, std::uint8_t, std::uint32_t,
                                                   Value),
                   bool (CDeviceAccess::*readOne)(std::uint32_t, std::uint8_t, std::uint32_t,
                                                  Value*))
{
    Value value = 0;
    std::memcpy(&value, bytes, sizeof value);
    const bool done = write ? (access.*writeOne)(bus, devfn, reg, value)
                            : (access.*readOne)(bus, devfn, reg, &value);
    std::memcpy(bytes, &value, sizeof value);
    return done;
}

// One piece of a configuration transfer; false when the access failed.
bool TransferPiece(CDeviceAccess& access, bool write, std::uint32_t bus, std::uint8_t devfn,
                   std::uint32_t reg, std::uint8_t* bytes, std::uint32_t width)
{
    if (width == 4) {
        return TransferValue<std::uint32_t>(access, write, bus, devfn, reg, bytes,
                                            &CDeviceAccess::WritePCIConfig32,
                                            &CDeviceAccess::ReadPCIConfig32);
    }
    if (width == 2) {
        return TransferValue<std::uint16_t>(access, write, bus, devfn, reg, bytes,
                                            &CDeviceAccess::WritePCIConfig16,
                                            &CDeviceAccess::ReadPCIConfig16);
    }
    return TransferValue<std::uint8_t>(access, write, bus, devfn, reg, bytes,
                                       &CDeviceAccess::WritePCIConfig8,
                                       &CDeviceAccess::ReadPCIConfig8);
}

// 32-bit pieces while 4 or more bytes remain, then 16-bit, then one byte; stops at the first
// failed access. A transfer that did not move every byte is a failure.
std::uint32_t TransferConfig(const char* name, std::uint32_t client,
                             DRAVO_PciConfigRequest* request, bool write)
{
    if (request == nullptr || request->size != DRAVO_PCI_REQUEST_SIZE ||
        request->buffer == nullptr || request->length == 0 ||
        request->length > DRAVO_PCI_TRANSFER_LIMIT) {
        return kBadRequest;
    }
    request->transferred = 0;
    CGraphicsDevice* device = DeviceOf(client);
    if (device == nullptr) {
        return kFailed;
    }
    const bool own = request->adapterType == DRAVO_ADAPTER_OWN ||
                     request->adapterType == DRAVO_ADAPTER_OWN_ALIAS;
    const std::uint32_t bus = own ? device->GetBusNumber() : request->bus & 0xFF;
    const std::uint32_t devfn = own ? device->GetDevFn() : request->devfn & 0xFF;
    Debug() << name << " - Adapter Type = 0x" << std::hex << request->adapterType << " BN = 0x"
            << bus << ", DN = 0x" << devfn << " offset = 0x" << request->offset
            << ", size = " << std::dec << request->length << std::endl;
    if (FindFunction(bus, devfn) == nullptr) {
        Debug() << "DRAVO_GetPciConfigData - there's no valid PCI device at "
                << " BN = 0x" << std::hex << bus << ", DN = 0x" << devfn << std::dec << std::endl;
        return kFailed;
    }
    CDeviceAccess& access = device->GetDeviceAccess();
    auto* bytes = static_cast<std::uint8_t*>(request->buffer);
    std::uint32_t reg = request->offset;
    while (request->transferred < request->length) {
        const std::uint32_t left = request->length - request->transferred;
        const std::uint32_t width = left >= 4 ? 4 : left >= 2 ? 2 : 1;
        if (!TransferPiece(access, write, bus, static_cast<std::uint8_t>(devfn), reg,
                           bytes + request->transferred, width)) {
            return kFailed;
        }
        reg += width;
        request->transferred += width;
    }
    return kOk;
}

std::uint32_t ReadMapped32(std::uint32_t /*client*/, std::uint64_t address)
{
    return pravik::platform::Read32(address);
}

void WriteMapped32(std::uint32_t /*client*/, std::uint64_t address, std::uint32_t value)
{
    pravik::platform::Write32(address, value);
}

std::uint32_t RunTable(std::uint32_t client, const std::uint8_t* image, std::uint32_t imageSize,
                       std::uint32_t index, std::uint32_t* parameters,
                       std::uint32_t parameterDwords, std::uint32_t flags)
{
    if (image == nullptr || index > 0xFF) {
        return kFailed;
    }
    CommandTableContext context;
    context.parameterSpace = parameters;
    context.parameterSpaceDwords = parameterDwords;
    context.image = image;
    context.imageSize =
        imageSize != 0 ? imageSize : static_cast<std::uint32_t>(CDevice::kVBIOSImageSize);
    context.callerFlags = flags;
    return RunCommandTable(context, static_cast<std::uint8_t>(index), DeviceOf(client));
}

std::string NarrowKey(const std::uint16_t* key)
{
    std::string text;
    for (std::size_t i = 0; key != nullptr && key[i] != 0 && i < DRAVO_OPTION_KEY_LIMIT; ++i) {
        text += static_cast<char>(key[i] & 0xFF);
    }
    return text;
}

}  // namespace

extern "C" {

void DRAVO_FillCallbackTable(DRAVO_CallbackTable* table)
{
    using pravik::Barred;
    table->tableSize = DRAVO_CALLBACK_TABLE_SIZE;
    table->version = DRAVO_CALLBACK_TABLE_VERSION;
    table->getPciConfigData = Barred<"DRAVO_GetPciConfigData", DRAVO_GetPciConfigData, kFailed>;
    table->setPciConfigData = Barred<"DRAVO_SetPciConfigData", DRAVO_SetPciConfigData, kFailed>;
    table->getOwnPciConfigData =
        Barred<"DRAVO_GetOwnPciConfigData", DRAVO_GetOwnPciConfigData, kFailed>;
    table->setOwnPciConfigData =
        Barred<"DRAVO_SetOwnPciConfigData", DRAVO_SetOwnPciConfigData, kFailed>;
    table->readRomImage = Barred<"DRAVO_ReadRomImage", DRAVO_ReadRomImage, kFailed>;
    table->delay = Barred<"DRAVO_Delay", DRAVO_Delay, kFailed>;
    table->getRegistryKey = Barred<"DRAVO_GetRegistrykey", DRAVO_GetRegistrykey, kFailed>;
    table->executeCallback = Barred<"DRAVO_ExecuteCallback", DRAVO_ExecuteCallback, kFailed>;
    table->allocateMemory = Barred<"DRAVO_AllocateMemory", DRAVO_AllocateMemory, kFailed>;
    table->freeMemory = Barred<"DRAVO_FreeMemory", DRAVO_FreeMemory, kFailed>;
    table->waitFor = Barred<"DRAVO_WaitFor", DRAVO_WaitFor, kFailed>;
    table->queryHost = Barred<"DRAVO_QueryReturnsOne", DRAVO_QueryReturnsOne, kFailed>;
    for (std::size_t i = 0; i < std::size(kStubs); ++i) {
        table->*kStubs[i].slot = kStubFunctions[i];
    }
    table->readMapped32 = Barred<"DRAVO_ReadMapped32", ReadMapped32, 0u>;
    table->writeMapped32 = Barred<"DRAVO_WriteMapped32", WriteMapped32>;
    table->runCommandTable = Barred<"DRAVO_RunCommandTable", RunTable, kFailed>;
}

std::uint32_t DRAVO_GetPciConfigData(std::uint32_t client, void* request)
{
    return TransferConfig("DRAVO_GetPciConfigData", client,
                          static_cast<DRAVO_PciConfigRequest*>(request), false);
}

std::uint32_t DRAVO_SetPciConfigData(std::uint32_t client, void* request)
{
    return TransferConfig("DRAVO_SetPciConfigData", client,
                          static_cast<DRAVO_PciConfigRequest*>(request), true);
}

std::uint32_t DRAVO_GetOwnPciConfigData(std::uint32_t client, void* request)
{
    if (request != nullptr) {
        static_cast<DRAVO_PciConfigRequest*>(request)->adapterType = DRAVO_ADAPTER_OWN;
    }
    return DRAVO_GetPciConfigData(client, request);
}

std::uint32_t DRAVO_SetOwnPciConfigData(std::uint32_t client, void* request)
{
    if (request != nullptr) {
        static_cast<DRAVO_PciConfigRequest*>(request)->adapterType = DRAVO_ADAPTER_OWN;
    }
    return DRAVO_SetPciConfigData(client, request);
}

// A request past the 128 KB image, or for a device without one, copies nothing.
std::uint32_t DRAVO_ReadRomImage(std::uint32_t client, void* request)
{
    auto* rom = static_cast<DRAVO_RomRequest*>(request);
    if (rom == nullptr) {
        return kFailed;
    }
    if (rom->size != DRAVO_ROM_REQUEST_SIZE) {
        return kBadRequest;
    }
    rom->copied = 0;
    CGraphicsDevice* device = DeviceOf(client);
    const std::uint8_t* image = device != nullptr ? device->GetVBIOSImage() : nullptr;
    if (rom->length == 0) {
        return kOk;
    }
    if (image == nullptr || rom->destination == nullptr ||
        rom->offset >= CDevice::kVBIOSImageSize ||
        rom->length > CDevice::kVBIOSImageSize - rom->offset) {
        return kFailed;
    }
    std::memcpy(rom->destination, image + rom->offset, rom->length);
    rom->copied = rom->length;
    return kOk;
}

std::uint32_t DRAVO_Delay(std::uint32_t /*client*/, std::uint32_t microseconds)
{
    pravik::toolroot::Environment()->MicroSecondDelay(microseconds);
    return kOk;
}

std::uint32_t DRAVO_GetRegistrykey(std::uint32_t /*client*/, void* request)
{
    auto* option = static_cast<DRAVO_OptionRequest*>(request);
    if (option == nullptr || option->value == nullptr) {
        return kFailed;
    }
    const std::string key = NarrowKey(option->key);
    Debug() << "DRAVO_GetRegistrykey - Key = " << key << ", default value = 0x" << std::hex
            << option->defaultValue << ", flags = 0x" << option->flags
            << ", buffer size = " << std::dec << option->bufferSize << ", dravoReg = " << 0
            << std::endl;
    std::uint32_t value = option->defaultValue;
    std::uint32_t result = kOk;
    if (!GetRegistryStore(1)->ReadValue(key.c_str(), &value, option->defaultValue)) {
        Error() << "PRAVIK_ERROR : DRAVO_GetRegistrykey - key reading failed!!" << std::endl;
        result = kFailed;
    }
    *option->value = value;
    Debug() << "DRAVO_GetRegistrykey - val = " << std::dec << value << std::endl;
    return result;
}

std::uint32_t DRAVO_ExecuteCallback(std::uint32_t /*client*/, void* request)
{
    auto* call = static_cast<DRAVO_DeferredRequest*>(request);
    if (call == nullptr || call->function == nullptr) {
        return kFailed;
    }
    call->function(call->argument);
    return kOk;
}

// A block the host cannot give, one larger than the host hands out, or one for a client that
// is gone, fails.
std::uint32_t DRAVO_AllocateMemory(std::uint32_t client, void* request)
{
    auto* memory = static_cast<DRAVO_MemoryRequest*>(request);
    if (memory == nullptr) {
        return kFailed;
    }
    memory->block = nullptr;
    CDravoClient* owner = CDravoClient::Find(client);
    if (owner == nullptr || memory->bytes == 0 ||
        memory->bytes > pravik::asicinit::kLargestHostBlock) {
        return kFailed;
    }
    memory->block = owner->AllocateBlock(memory->bytes);
    return memory->block != nullptr ? kOk : kFailed;
}

std::uint32_t DRAVO_FreeMemory(std::uint32_t client, void* request)
{
    auto* memory = static_cast<DRAVO_MemoryRequest*>(request);
    if (memory == nullptr) {
        return kFailed;
    }
    if (CDravoClient* owner = CDravoClient::Find(client)) {
        owner->FreeBlock(memory->block);
    }
    memory->block = nullptr;
    return kOk;
}

std::uint32_t DRAVO_WaitFor(std::uint32_t /*client*/, void* request)
{
    const auto* wait = static_cast<const DRAVO_WaitRequest*>(request);
    if (wait == nullptr || (wait->mode & 0x5u) == 0 || wait->condition == nullptr ||
        ((wait->mode & 0x2u) != 0 && wait->argument == nullptr)) {
        return kBadRequest;
    }
    return DRAVO_PollCondition(wait->condition, wait->argument);
}

std::uint32_t DRAVO_PollCondition(DRAVO_WaitCondition condition, void* argument)
{
    for (std::uint32_t attempt = 0; attempt < kPollAttempts; ++attempt) {
        if (condition(argument) != 0) {
            return kOk;
        }
    }
    return kPollTimedOut;
}

std::uint32_t DRAVO_QueryReturnsOne(std::uint32_t /*client*/, void* /*request*/)
{
    return 1;
}

}  // extern "C"

namespace pravik::asicinit {

CDravoClient::CDravoClient(CGraphicsDevice* device) : m_device(device), m_handle(FreeHandle())
{
    Clients()[m_handle] = this;
}

CDravoClient::~CDravoClient()
{
    Clients().erase(m_handle);
    for (void* block : m_blocks) {
        std::free(block);
    }
}

CDravoClient* CDravoClient::Find(std::uint32_t handle)
{
    const auto found = Clients().find(handle);
    return found != Clients().end() ? found->second : nullptr;
}

void* CDravoClient::AllocateBlock(std::uint64_t bytes)
{
    void* block = std::calloc(1, static_cast<std::size_t>(bytes));
    if (block != nullptr) {
        m_blocks.push_back(block);
    }
    return block;
}

void CDravoClient::FreeBlock(void* block)
{
    const auto found = std::find(m_blocks.begin(), m_blocks.end(), block);
    if (found != m_blocks.end()) {
        m_blocks.erase(found);
        std::free(block);
    }
}

std::uint32_t RunMemoryBlocks()
{
    std::size_t blocks = 0;
    for (const auto& [handle, client] : Clients()) {
        blocks += client->BlockCount();
    }
    return static_cast<std::uint32_t>(blocks);
}

}  // namespace pravik::asicinit
