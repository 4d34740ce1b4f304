#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Where things are in a video BIOS image (byte offsets, little-endian).
namespace vbios {

// Option-ROM header.
inline constexpr std::uint32_t kSizeBlocksByte = 0x02;  // image size in 512-byte units
inline constexpr std::uint32_t kBlockSize = 512;
inline constexpr std::uint32_t kPCIDataOffsetField = 0x18;
inline constexpr std::uint32_t kChecksumByte = 0x21;
inline constexpr std::uint32_t kZebSignatureOffset = 0x30;
inline constexpr char kZebSignature[] = " 761295520";
inline constexpr std::uint32_t kZebSignatureLength = sizeof(kZebSignature) - 1;
inline constexpr std::uint32_t kRomHeaderOffsetField = 0x48;
inline constexpr std::uint32_t kStringPointerField = 0x6E;
inline constexpr std::uint32_t kDefaultAsicTypeOffset = 0x94;

// PCI data structure.
inline constexpr std::uint32_t kPCIDataDeviceID = 6;

// ROM header.
inline constexpr std::uint32_t kRomHeaderBootMessages = 0x10;
inline constexpr std::uint32_t kRomHeaderBusDevFn = 0x14;
inline constexpr std::uint32_t kRomHeaderMasterCommandTable = 0x1E;
inline constexpr std::uint32_t kRomHeaderMasterDataTable = 0x20;
inline constexpr std::uint32_t kRomHeaderSize = 0x22;

// Master tables, data tables and command tables.
inline constexpr std::uint32_t kMasterTableHeaderSize = 4;
inline constexpr std::uint32_t kTableHeaderSize = 4;  // u16 size, format and content revision
inline constexpr std::uint32_t kCommandTableHeaderSize = 6;
inline constexpr std::uint32_t kTableFormatRevision = 2;
inline constexpr std::uint32_t kTableContentRevision = 3;
inline constexpr std::uint8_t kRevisionMask = 0x3F;

// Data tables by number.
inline constexpr std::uint8_t kFirmwareInfoTable = 4;
inline constexpr std::uint8_t kWattmodeInfoTable = 15;
inline constexpr std::uint8_t kASICVDDCInfoTable = 25;
inline constexpr std::uint8_t kASICInternalSSInfoTable = 26;
inline constexpr std::uint8_t kMemoryTrainingInfoTable = 29;
inline constexpr std::uint8_t kIntegratedSystemInfoTable = 30;
inline constexpr std::uint8_t kASICProfilingInfoTable = 31;
inline constexpr std::uint8_t kVoltageObjectInfoTable = 32;

// Firmware information.
inline constexpr std::uint32_t kFirmwareDefaultEngineClock = 8;
inline constexpr std::uint32_t kFirmwareDefaultMemoryClock = 12;
inline constexpr std::uint32_t kFirmwareGPUPLLOutput = 20;  // from revision 2.2 on
inline constexpr std::uint32_t kFirmwareMaxEnginePLLOutput = 24;
inline constexpr std::uint32_t kFirmwareMaxMemoryPLLOutput = 28;
inline constexpr std::uint32_t kFirmwareMinEnginePLLOutput = 64;  // u16
inline constexpr std::uint32_t kFirmwareMinMemoryPLLOutput = 70;  // u16
inline constexpr std::uint32_t kFirmwareReferenceClock = 0x52;    // u16

// The ISR record: "ISR", two u32 numbers, a free byte, the checksum byte, "ISR".
inline constexpr std::uint32_t kIsrRecordOffset = 0xFFF0;
inline constexpr std::uint32_t kIsrRecordSize = 16;
inline constexpr std::uint32_t kIsrFirstNumber = 3;
inline constexpr std::uint32_t kIsrSecondNumber = 7;
inline constexpr std::uint32_t kIsrChecksum = 12;
inline constexpr std::uint32_t kIsrTrailingSignature = 13;

inline std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t Dword(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(Word(at)) | static_cast<std::uint32_t>(Word(at + 2)) << 16;
}

// The image file a device reads and dumps by default: "vanta%04x.bin" with its device id.
inline std::string DefaultImageFileName(std::uint16_t deviceId)
{
    char name[16];
    std::snprintf(name, sizeof name, "vanta%04x.bin", unsigned{deviceId});
    return name;
}

inline bool Inside(std::uint32_t size, std::uint32_t offset, std::uint32_t length)
{
    return offset <= size && length <= size - offset;
}

}  // namespace vbios
