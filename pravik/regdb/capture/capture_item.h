#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A capture item: a register of one space, a registry value of the display driver, or a
// GPU-information value. Its 16 bytes are a record of the capture log (capture_log_format.h).
struct CaptureItemDef {
    std::uint16_t marker = 1;  // always 1
    std::uint16_t reserved = 0;
    std::uint32_t id = 0;      // kRegisterItem, kRegistryItem or a GPUInfoId
    std::uint32_t space = 0;   // a register's space kind, a registry value's registry id
    std::uint32_t offset = 0;  // a register's byte offset in its space
};

inline constexpr std::uint32_t kRegisterItem = 0;
inline constexpr std::uint32_t kRegistryItem = 1;

// The GPU-information values by id.
enum GPUInfoId : std::uint32_t {
    kGpuInfoSCLK = 2,
    kGpuInfoMCLK = 3,
    kGpuInfoDpmState = 4,
    kGpuInfoTSS0 = 5,
    kGpuInfoTSS1 = 6,
    kGpuInfoTSS2 = 7,
    kGpuInfoTSS3 = 8,
    kGpuInfoTSS4 = 9,
    kGpuInfoTSSCurrent = 10,
    kGpuInfoSimdEnabled = 11,
    kGpuInfoPcieLinkWidth = 12,
    kGpuInfoPcieLinkSpeed = 13,
    kGpuInfoSimdInactive = 14,
};

// The id of a GPU-information name of the input and golden files (exact, case-sensitive).
std::optional<std::uint32_t> GPUInfoIdOf(std::string_view name);

// Whether two items name the same value: registers of one space and offset, one registry id,
// or one GPU-information id.
bool IsSameCaptureValue(std::uint32_t id, std::uint32_t space, std::uint32_t offset,
                        const CaptureItemDef& item);

// The value of an item that could not be read.
inline constexpr std::uint32_t kCaptureFailureValue = 0xFFFFFFFF;
