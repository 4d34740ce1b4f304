#include "pravik/regdb/capture/capture_device_info.h"

#include <bit>
#include <cstring>

namespace {

// Writes the fields into the record in order.
class RecordWriter {
public:
    explicit RecordWriter(std::span<std::uint8_t> record) : m_record(record) {}

    void operator()(const std::uint16_t& value) { Little(value, 2); }
    void operator()(const std::uint32_t& value) { Little(value, 4); }
    void operator()(const float& value) { Little(std::bit_cast<std::uint32_t>(value), 4); }
    template <std::size_t Width>
    void operator()(const FixedText<Width>& text)
    {
        std::memcpy(&m_record[m_at], text.bytes.data(), Width);
        m_at += Width;
    }
    void Reserved(std::size_t size)
    {
        std::memset(&m_record[m_at], 0, size);
        m_at += size;
    }

private:
    void Little(std::uint32_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            m_record[m_at++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::span<std::uint8_t> m_record;
    std::size_t m_at = 0;
};

// Reads the fields from the record in order.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> record) : m_record(record) {}

    void operator()(std::uint16_t& value) { value = static_cast<std::uint16_t>(Little(2)); }
    void operator()(std::uint32_t& value) { value = Little(4); }
    void operator()(float& value) { value = std::bit_cast<float>(Little(4)); }
    template <std::size_t Width>
    void operator()(FixedText<Width>& text)
    {
        std::memcpy(text.bytes.data(), &m_record[m_at], Width);
        m_at += Width;
    }
    void Reserved(std::size_t size) { m_at += size; }

private:
    std::uint32_t Little(std::size_t width)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= std::uint32_t{m_record[m_at++]} << (8 * i);
        }
        return value;
    }

    std::span<const std::uint8_t> m_record;
    std::size_t m_at = 0;
};

// Hands every field of the record to the visitor in record order.
template <class Info, class Visitor>
constexpr void VisitFields(Info& info, Visitor& visit)
{
    visit(info.version);
    visit(info.deviceId);
    visit(info.vendorId);
    visit(info.serialId);
    visit(info.busNumber);
    visit(info.devFn);
    visit(info.isrFirst);
    visit(info.isrSecond);
    visit(info.boardName);
    visit(info.gpuMemory);
    visit(info.lotCode);
    visit(info.asicType);
    visit(info.driverVersion);
    visit(info.biosVersion);
    visit(info.mcUcodeVersion);
    visit(info.smcUcodeVersion);
    visit(info.processorName);
    visit(info.systemMemoryMB);
    visit(info.motherboard);
    visit(info.operatingSystem);
    visit(info.displayMode);
    visit(info.leakageId);
    visit(info.cuCount);
    visit(info.tmonCalibrated);
    visit(info.sqThrottlerEnabled);
    visit(info.gfxPowerGatingEnabled);
    visit(info.scramblingEnabled);
    visit(info.lptEnabled);
    visit(info.lptMode);
    visit(info.stutterModeEnabled);
    visit(info.tdpClampingEnabled);
    visit(info.yclkGatingEnabled);
    visit(info.yclkGatingMode);
    visit(info.dynamicCkeEnabled);
    visit(info.dramSelfRefreshEnabled);
    visit(info.fbcEnabled);
    visit(info.wattmodeMode);
    visit.Reserved(4 * RegCaptureDeviceInfo::kTableSlotSize);
    visit(info.appVersion);
    visit(info.zriFileName);
    visit(info.zrgFileName);
}

// Counts the bytes of the fields, so that the layout is checked against the record's size.
struct SizeCounter {
    std::size_t size = 0;

    constexpr void operator()(const std::uint16_t&) { size += 2; }
    constexpr void operator()(const std::uint32_t&) { size += 4; }
    constexpr void operator()(const float&) { size += 4; }
    template <std::size_t Width>
    constexpr void operator()(const FixedText<Width>&)
    {
        size += Width;
    }
    constexpr void Reserved(std::size_t bytes) { size += bytes; }
};

constexpr std::size_t FieldBytes()
{
    const RegCaptureDeviceInfo info;
    SizeCounter counter;
    VisitFields(info, counter);
    return counter.size;
}

static_assert(FieldBytes() == RegCaptureDeviceInfo::kRecordSize);

}  // namespace

std::array<std::uint8_t, RegCaptureDeviceInfo::kRecordSize> EncodeDeviceInfo(
    const RegCaptureDeviceInfo& info)
{
    std::array<std::uint8_t, RegCaptureDeviceInfo::kRecordSize> record{};
    RecordWriter writer(record);
    VisitFields(info, writer);
    return record;
}

RegCaptureDeviceInfo DecodeDeviceInfo(
    std::span<const std::uint8_t, RegCaptureDeviceInfo::kRecordSize> record)
{
    RegCaptureDeviceInfo info;
    RecordReader reader(record);
    VisitFields(info, reader);
    return info;
}
