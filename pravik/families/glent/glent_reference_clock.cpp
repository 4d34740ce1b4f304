// The Glent clock control's reference clock: the look for an external clock generator behind the
// southbridge's straps, and the generator's dividers that SetREFCLK would program.
#include <cstring>
#include <exception>
#include <optional>
#include <ostream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/families/glent/glent_clock_control.h"
#include "pravik/hwaccess/hw_service_functions.h"

namespace {

// The southbridge's power-management index/data ports and the ACPI MMIO enable at PM 0x24-0x27.
constexpr std::uint16_t kPmIndex = 0xCD6;
constexpr std::uint16_t kPmData = 0xCD7;
constexpr std::uint8_t kAcpiMmioEnable = 0x24;
constexpr unsigned kAcpiMmioEnableBytes = 4;
constexpr std::uint32_t kAcpiMmioDecode = 1u << 0;
constexpr std::uint32_t kAcpiMmioInIo = 1u << 1;
constexpr std::uint32_t kMemoryBaseBits = 0xFFFFF000;
constexpr std::uint32_t kIoBaseBits = 0xF000;
constexpr std::uint32_t kStrapStatus = 0xE80;

// The clock generator's dividers in its register image: M in byte 16 bits 5:0; N bit 0 in byte
// 20 bit 7, N bits 2:1 in byte 16 bits 7:6, N bits 10:3 in byte 17.
constexpr std::size_t kDividerByte = 16;
constexpr std::size_t kNHighByte = 17;
constexpr std::size_t kNLowByte = 20;
constexpr std::uint8_t kMBits = 0x3F;
constexpr std::uint32_t kGeneratorStep = 5;

// None when an index write is refused (the host back end refuses port writes unless they are
// allowed): then neither the data port nor the strap word is read.
std::optional<std::uint32_t> ReadAcpiMmioEnable()
{
    std::uint32_t value = 0;
    for (unsigned byte = 0; byte < kAcpiMmioEnableBytes; ++byte) {
        if (!WriteIOPort8(kPmIndex, static_cast<std::uint8_t>(kAcpiMmioEnable + byte))) {
            return std::nullopt;
        }
        value |= std::uint32_t{ReadIOPort8(kPmData)} << (8 * byte);
    }
    return value;
}

}  // namespace

// Which strap would mark an external clock is not known, so the answer is always no; the reads
// are logged for the record.
bool CGlentClockControl::IsRefclkExternal()
{
    if (!IsSouthbridgeRev40() && !IsSouthbridge780B()) {
        return false;
    }
    try {
        const std::optional<std::uint32_t> read = ReadAcpiMmioEnable();
        if (!read.has_value()) {
            return false;
        }
        const std::uint32_t enable = *read;
        Debug() << "CGlentClockControl::IsRefclkExternal() - AcpiMMIOEn = 0x"
                << pravik::Hex(enable, 8) << std::endl;
        if ((enable & kAcpiMmioDecode) == 0) {
            Debug() << "CGlentClockControl::IsRefclkExternal() - AcpiMMioDecode disabled.."
                    << std::endl;
            return false;
        }
        std::uint32_t strap = 0;
        if ((enable & kAcpiMmioInIo) == 0) {
            Debug() << "CGlentClockControl::IsRefclkExternal() - AcpiMMioDecode is memory mapped"
                    << std::endl;
            std::uint8_t bytes[4] = {};
            if (!MMReadData((enable & kMemoryBaseBits) + kStrapStatus, 0, sizeof bytes, bytes, 4)) {
                Error() << "CGlentClockControl::IsRefclkExternal() - MMReadData() to retrieve "
                           "misc_reg_80h failed"
                        << std::endl;
                return false;
            }
            std::memcpy(&strap, bytes, sizeof strap);
        } else {
            Debug() << "CGlentClockControl::IsRefclkExternal() - AcpiMMioDecode is io mapped"
                    << std::endl;
            strap = ReadIOPort32(static_cast<std::uint16_t>((enable & kIoBaseBits) + kStrapStatus));
        }
        Debug() << "CGlentClockControl::IsRefclkExternal() - Strap_status = 0x"
                << pravik::Hex(strap, 8) << std::endl;
    } catch (const std::exception&) {
        Error() << "CGlentClockControl::IsRefclkExternal() - unknown exception occurred while "
                   "retrieving strap status"
                << std::endl;
    }
    return false;
}

// N goes into the image for the record; no clock generator is ever attached, so the image
// cannot be written and the reference clock stays.
bool CGlentClockControl::SetREFCLK(std::uint32_t clock, ClockFlags /*flags*/)
{
    const std::uint32_t m = m_clockGenerator[kDividerByte] & kMBits;
    const std::uint32_t n = static_cast<std::uint32_t>(std::uint64_t{m} * clock / kGeneratorStep);
    Debug() << "CGlentClockControl::SetREFCLK - target clock = " << clock << ", ndiv = " << n
            << ", mdiv = " << m << std::endl;
    m_clockGenerator[kNLowByte] =
        static_cast<std::uint8_t>((m_clockGenerator[kNLowByte] & 0x7F) | ((n & 1u) << 7));
    m_clockGenerator[kDividerByte] =
        static_cast<std::uint8_t>((m_clockGenerator[kDividerByte] & kMBits) | ((n & 6u) << 5));
    m_clockGenerator[kNHighByte] = static_cast<std::uint8_t>(n >> 3);
    Error() << "CGlentClockControl::SetREFCLK - failed to write new settings to clock generator"
            << std::endl;
    return false;
}
