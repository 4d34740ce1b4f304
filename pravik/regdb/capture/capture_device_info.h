#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A fixed-width text field of the capture log: zero-terminated within its width, a longer text
// cut to width - 1 characters, the bytes after the terminator zero. A field read back from a
// log keeps its bytes as they were.
template <std::size_t Width>
struct FixedText {
    std::array<char, Width> bytes{};

    void Set(std::string_view text)
    {
        bytes.fill('\0');
        std::copy_n(text.begin(), std::min(text.size(), Width - 1), bytes.begin());
    }
    // The text up to its terminator, or all of the width when a logged field has none.
    std::string Text() const
    {
        return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    }
};

// The capture's device information: the payload of the log's device-information record.
struct RegCaptureDeviceInfo {
    static constexpr std::size_t kRecordSize = 1312;
    // Width of the four per-level table slots, which the record carries as zeros.
    static constexpr std::size_t kTableSlotSize = 16;

    std::uint32_t version = 0;
    std::uint16_t deviceId = 0;
    std::uint16_t vendorId = 0;
    FixedText<80> serialId;
    std::uint16_t busNumber = 0;
    std::uint16_t devFn = 0;
    std::uint32_t isrFirst = 0;
    std::uint32_t isrSecond = 0;
    FixedText<16> boardName;
    FixedText<32> gpuMemory;
    FixedText<32> lotCode;
    FixedText<32> asicType;
    FixedText<32> driverVersion;
    FixedText<32> biosVersion;
    FixedText<32> mcUcodeVersion;
    FixedText<32> smcUcodeVersion;
    FixedText<64> processorName;
    std::uint32_t systemMemoryMB = 0;
    FixedText<64> motherboard;
    FixedText<64> operatingSystem;
    FixedText<64> displayMode;
    float leakageId = 0.0f;
    std::uint32_t cuCount = 0;
    FixedText<4> tmonCalibrated;
    FixedText<4> sqThrottlerEnabled;
    FixedText<4> gfxPowerGatingEnabled;
    FixedText<4> scramblingEnabled;
    FixedText<4> lptEnabled;
    FixedText<32> lptMode;
    FixedText<4> stutterModeEnabled;
    FixedText<4> tdpClampingEnabled;
    FixedText<4> yclkGatingEnabled;
    FixedText<32> yclkGatingMode;
    FixedText<4> dynamicCkeEnabled;
    FixedText<4> dramSelfRefreshEnabled;
    FixedText<4> fbcEnabled;
    std::uint32_t wattmodeMode = 0;
    FixedText<16> appVersion;
    FixedText<256> zriFileName;
    FixedText<256> zrgFileName;
};

// The record's bytes, little-endian in the record's field order.
std::array<std::uint8_t, RegCaptureDeviceInfo::kRecordSize> EncodeDeviceInfo(
    const RegCaptureDeviceInfo& info);
RegCaptureDeviceInfo DecodeDeviceInfo(
    std::span<const std::uint8_t, RegCaptureDeviceInfo::kRecordSize> record);
