#pragma once

#include <cstdint>
#include <optional>

class CGraphicsDevice;
struct CommandTableContext;

// Bytes of a device's image buffer: a locator given only an image reads within this many.
inline constexpr std::uint32_t kVBIOSImageBufferSize = 131072;

// Locators of the video BIOS image: each returns a pointer into the image, or null when the
// image is null, the table is absent (entry 0), or an offset read from the image leads past
// size bytes (logged on the Error stream). Pass the device's image size to keep inside the
// image itself.
const std::uint8_t* VANTABIOS_GetRomHeader(const std::uint8_t* image,
                                           std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetPCIDataStructure(const std::uint8_t* image,
                                                  std::uint32_t size = kVBIOSImageBufferSize);
// The first u16 entry of the master data table.
const std::uint8_t* VANTABIOS_GetMasterDataTableList(const std::uint8_t* image,
                                                     std::uint32_t size = kVBIOSImageBufferSize);
// The entries of the master command and data tables of a command-table run's image.
const std::uint8_t* VANTABIOS_GetMasterCommandTableList(const CommandTableContext& context);
const std::uint8_t* VANTABIOS_GetMasterDataTableListCtx(const CommandTableContext& context);

// Data tables by number; a table is found when its header and its declared size lie inside
// the image.
const std::uint8_t* VANTABIOS_GetFirmwareInfo(const std::uint8_t* image,
                                              std::uint32_t size = kVBIOSImageBufferSize);
// A field (width 2 or 4 bytes) at an offset into the firmware information; none when the table
// is absent or the field lies outside the image.
std::optional<std::uint32_t> VANTABIOS_GetFirmwareInfoField(const std::uint8_t* image,
                                                            std::uint32_t size,
                                                            std::uint32_t field,
                                                            std::uint32_t width);
const std::uint8_t* VANTABIOS_GetWattmodeInfo(const std::uint8_t* image,
                                              std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetASICVDDCInfo(const std::uint8_t* image,
                                              std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetASICInternalSSInfo(const std::uint8_t* image,
                                                    std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetMemoryTrainingInfo(const std::uint8_t* image,
                                                    std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetIntegratedSystemInfo(const std::uint8_t* image,
                                                      std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetASICProfilingInfo(const std::uint8_t* image,
                                                   std::uint32_t size = kVBIOSImageBufferSize);
const std::uint8_t* VANTABIOS_GetVoltageObjectInfo(const std::uint8_t* image,
                                                   std::uint32_t size = kVBIOSImageBufferSize);

// The part number: the text after the fourth zero byte from the boot message block. Null
// when the image ends before that text does.
const char* VANTABIOS_GetBIOSPartNumber(const std::uint8_t* image,
                                        std::uint32_t size = kVBIOSImageBufferSize);

// Format and content revision (low 6 bits each) of command table 11 of the device's image;
// false without an image or without the table.
bool VANTABIOS_GetCommandTableRevision(CGraphicsDevice* device, std::uint16_t* format,
                                       std::uint16_t* content);
