// The host's video BIOS: command tables run by the interpreter on the instance's device, and
// private copies of data tables, every read kept inside the device's image.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vantacmds.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/powerstate/host/device_host_callbacks.h"
#include "pravik/powerstate/wattmode.h"

namespace pravik::powerstate::host {

namespace {

constexpr const char* kCommandTableNames[] = {
    "ASIC_Init",
    "GetDisplaySurfaceSize",
    "ASIC_RegistersInit",
    "VRAM_BlockVenderDetection",
    "SetClocksRatio",
    "MemoryControllerInit",
    "GPIO_PinInit",
    "MemoryParamAdjust",
    "DVOEncoderControl",
    "GPIOPinControl",
    "SetEngineClock",
    "SetMemoryClock",
    "SetPixelClock",
    "DynamicClockGating",
    "ResetMemoryDLL",
    "ResetMemoryDevice",
    "MemoryPLLInit",
    "EnableMemorySelfRefresh",
    "AdjustMemoryController",
    "EnableASIC_StaticPwrMgt",
    "ASIC_StaticPwrMgtStatusChange",
    "DAC_LoadDetection",
    "TMDS2EncoderControl",
    "LCD1OutputControl",
    "DAC1EncoderControl",
    "DAC2EncoderControl",
    "DVOOutputControl",
    "CV1OutputControl",
    "SetCRTC_DPM_State",
    "TVEncoderControl",
    "TMDS1EncoderControl",
    "LVDSEncoderControl",
    "TV1OutputControl",
    "EnableScaler",
    "BlankCRTC",
    "EnableCRTC",
    "GetPixelClock",
    "EnableVGA_Render",
    "EnableVGA_Access",
    "SetCRTC_Timing",
    "SetCRTC_OverScan",
    "SetCRTC_Replication",
    "SelectCRTC_Source",
    "EnableGraphSurfaces",
    "UpdateCRTC_DoubleBufferRegisters",
    "LUT_AutoFill",
    "EnableHW_IconCursor",
    "GetMemoryClock",
    "GetEngineClock",
    "SetCRTC_UsingDTDTiming",
    "TVBootUpStdPinDetection",
    "DFP2OutputControl",
    "VRAM_BlockDetectionByStrap",
    "MemoryCleanUp",
    "ReadEDIDFromHWAssistedI2C",
    "WriteOneByteToHWAssistedI2C",
    "ReadHWAssistedI2CStatus",
    "SpeedFanControl",
    "PowerConnectorDetection",
    "MC_Synchronization",
    "ComputeMemoryEnginePLL",
    "MemoryRefreshConversion",
    "VRAM_GetCurrentInfoBlock",
    "DynamicMemorySettings",
    "MemoryTraining",
    "EnableLVDS_SS",
    "DFP1OutputControl",
    "SetVoltage",
    "CRT1OutputControl",
    "CRT2OutputControl",
    "SetupHWAssistedI2CStatus",
    "ClockSource",
    "MemoryDeviceInit",
    "EnableYUV",
};
static_assert(std::size(kCommandTableNames) == 74);

constexpr std::uint32_t kComputeMemoryEnginePLL = 60;
constexpr std::uint32_t kWattmodeTableIndex = 15;
constexpr std::uint32_t kParameterDwords = KIVO_BIOS_PARAMETER_BYTES / 4;
constexpr std::uint32_t kMasterEntriesOffset = 4;

using ParameterBlock = std::array<std::uint8_t, KIVO_BIOS_PARAMETER_BYTES>;

void LogPLLParametersBefore(const ParameterBlock& block)
{
    auto debug = Debug();
    debug << std::dec << "Clock    = " << vbios::Dword(block.data()) << std::endl;
    debug << "Action   = " << unsigned{block[4]} << std::endl;
}

void LogPLLParametersAfter(const ParameterBlock& block)
{
    auto debug = Debug();
    debug << "FB_DIV   = 0x" << std::hex << vbios::Word(block.data() + 5) << std::endl;
    debug << "POST_DIV = 0x" << unsigned{block[7]} << std::dec << std::endl;
    debug << "Clock    = " << vbios::Dword(block.data()) << std::endl;
    debug << "Ref      = " << unsigned{block[4]} << std::endl;
}

// The image of a device with its size, or none.
struct Image {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;

    bool Holds(std::uint32_t offset, std::uint32_t length) const
    {
        return offset <= size && length <= size - offset;
    }
    std::uint16_t WordAt(std::uint32_t offset) const { return vbios::Word(bytes + offset); }
};

Image ImageOf(CGraphicsDevice* device)
{
    Image image;
    if (device == nullptr || (image.bytes = device->GetVBIOSImage()) == nullptr) {
        image.bytes = nullptr;
        return image;
    }
    image.size = std::min<std::uint32_t>(device->GetROMSize(), CDevice::kVBIOSImageSize);
    return image;
}

WM_Result OutsideImage(const char* callback, const char* what, std::uint32_t offset)
{
    Error() << callback << " - Error: " << what << " at 0x" << std::hex << offset << std::dec
            << " lies outside the video BIOS image" << std::endl;
    return WM_Result_TableNotPresent;
}

// A block of the pool of the context's device holding a copy of the bytes.
WM_Result CopyToPool(KIVO_Context* context, const std::uint8_t* bytes, std::uint32_t size,
                     void** table)
{
    void* block = AllocateMemory(context, size, 1);
    if (block == nullptr) {
        return WM_Result_OutOfMemory;
    }
    std::memcpy(block, bytes, size);
    *table = block;
    return WM_Result_OK;
}

// The device's current power-state table, overrides included; false when it has no table
// object.
bool CopyWattmodeTable(KIVO_Context* context, void** table, WM_Result* result)
{
    CGraphicsDevice* device = DeviceOf(context);
    CWattmodeTable* wattmodeTable = device != nullptr ? device->GetWattmodeTable() : nullptr;
    if (wattmodeTable == nullptr) {
        return false;
    }
    const std::uint8_t* data = wattmodeTable->GetTableData();
    const std::uint32_t size = wattmodeTable->GetTableSize();
    if (data == nullptr || size == 0) {
        *result = WM_Result_TableNotPresent;
    } else if (size < vbios::kTableHeaderSize || vbios::Word(data) > size) {
        // The library reads a table up to the structure size its header declares.
        Error() << "KIVO_RetrieveBiosDataTable - Error: the power-state "
                   "table's declared size lies past its "
                << std::dec << size << " bytes" << std::endl;
        *result = WM_Result_TableNotPresent;
    } else {
        *result = CopyToPool(context, data, size, table);
    }
    return true;
}

}  // namespace

WM_Result ExecuteBiosCmdTable(KIVO_Context* context, std::uint32_t tableIndex, void* parameters)
{
    if (auto debug = Debug()) {
        debug << "KIVO_ExecuteBiosCmdTable - CMD TABLE NAME = "
              << (tableIndex < std::size(kCommandTableNames) ? kCommandTableNames[tableIndex] : "?")
              << std::endl;
    }
    CGraphicsDevice* device = DeviceFor(context, "KIVO_ExecuteBiosCmdTable");
    if (device == nullptr || parameters == nullptr || tableIndex > 0xFF) {
        return WM_Result_Failed;
    }
    ParameterBlock block;
    std::memcpy(block.data(), parameters, block.size());
    if (tableIndex == kComputeMemoryEnginePLL) {
        LogPLLParametersBefore(block);
    }
    std::array<std::uint32_t, kParameterDwords> space{};
    std::memcpy(space.data(), block.data(), block.size());
    CommandTableContext run;
    run.parameterSpace = space.data();
    run.parameterSpaceDwords = kParameterDwords;
    const bool ran = VANTABIOS_ExecCMD(device, run, static_cast<std::uint8_t>(tableIndex));
    std::memcpy(block.data(), space.data(), block.size());
    std::memcpy(parameters, block.data(), block.size());
    if (tableIndex == kComputeMemoryEnginePLL) {
        LogPLLParametersAfter(block);
    }
    const WM_Result result = ran ? WM_Result{WM_Result_OK} : WM_Result{WM_Result_Failed};
    if (auto debug = Debug()) {
        debug << "KIVO_ExecuteBiosCmdTable - result = " << std::dec << result << std::endl;
    }
    return result;
}

WM_Result LookupDataTableOffset(KIVO_Context* context, std::uint32_t tableIndex,
                                std::uint32_t* offset)
{
    if (auto debug = Debug()) {
        debug << "KIVO_LookupDataTableOffset - tableIndex = " << std::dec << tableIndex
              << ", tableOffset = " << *offset << std::endl;
    }
    KIVO_LOG("KIVO_LookupDataTableOffset - tableIndex = %d\n", static_cast<int>(tableIndex));
    const char* callback = "KIVO_LookupDataTableOffset";
    const Image image = ImageOf(DeviceFor(context, callback));
    if (image.bytes == nullptr) {
        return WM_Result_TableNotPresent;
    }
    if (!image.Holds(vbios::kRomHeaderOffsetField, 2)) {
        return OutsideImage(callback, "the ROM header offset", vbios::kRomHeaderOffsetField);
    }
    const std::uint32_t header = image.WordAt(vbios::kRomHeaderOffsetField);
    if (!image.Holds(header, vbios::kRomHeaderMasterDataTable + 2)) {
        return OutsideImage(callback, "the ROM header", header);
    }
    const std::uint32_t master = image.WordAt(header + vbios::kRomHeaderMasterDataTable);
    if (!image.Holds(master, 2)) {
        return OutsideImage(callback, "the master data table", master);
    }
    const std::uint32_t entry = master + kMasterEntriesOffset + 2 * tableIndex;
    if (tableIndex > 0xFFFF || image.WordAt(master) < 2 * tableIndex + kMasterEntriesOffset + 2) {
        return WM_Result_TableNotPresent;
    }
    if (!image.Holds(entry, 2)) {
        return OutsideImage(callback, "the master data table entry", entry);
    }
    *offset = image.WordAt(entry);
    return *offset == 0 ? WM_Result_TableNotPresent : WM_Result_OK;
}

WM_Result RetrieveBiosDataTable(KIVO_Context* context, std::uint32_t tableIndex, void** table)
{
    const char* callback = "KIVO_RetrieveBiosDataTable";
    auto debug = Debug();
    debug << "KIVO_RetrieveBiosDataTable - dataTableIndex = " << std::dec << tableIndex
          << ", table = ";
    AddressText(debug, reinterpret_cast<std::uintptr_t>(*table)) << std::endl;
    WM_Result result = WM_Result_TableNotPresent;
    if (tableIndex == kWattmodeTableIndex && CopyWattmodeTable(context, table, &result)) {
        return result;
    }
    std::uint32_t offset = 0;
    result = LookupDataTableOffset(context, tableIndex, &offset);
    if (result != WM_Result_OK) {
        return result;
    }
    const Image image = ImageOf(DeviceOf(context));
    if (!image.Holds(offset, vbios::kTableHeaderSize)) {
        return OutsideImage(callback, "the data table", offset);
    }
    const std::uint32_t size = image.WordAt(offset);
    if (size == 0) {
        WM_Warning("FALSE", "Zero-size bios data table encountered.", ".\\kivo", 2160, callback);
        return WM_Result_TableNotPresent;
    }
    if (size < vbios::kTableHeaderSize || !image.Holds(offset, size)) {
        return OutsideImage(callback, "the data table's declared end", offset + size);
    }
    return CopyToPool(context, image.bytes + offset, size, table);
}

}  // namespace pravik::powerstate::host
