/*
 * Decodes the pad levels that each Drive call brings into I2C conditions and clock edges, and
 * passes whole bytes to and from the chips through the bus. Rising edges sample SDA and count
 * clocks; falling edges decide what the chip side puts on SDA next, so the line changes while SCL
 * is low. The phase says whose byte is under way, and the bit count where in it the bus stands.
 * The trace line grows word by word and is written out at STOP.
 */
#include "pravik/platform/sim/i2c/bit_banged_i2c.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/trace.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU8 = 0xFF;
constexpr std::uint32_t kAcknowledgeClock = 8;
constexpr std::uint32_t kByteDone = 9;

}  // namespace

BitBangedI2C::BitBangedI2C(std::uint32_t clockPad, std::uint32_t dataPad, Trace& trace,
                           std::string name)
    : m_clockPad(clockPad), m_dataPad(dataPad), m_trace(trace), m_name(std::move(name))
{
}

std::unique_ptr<BitBangedI2C> BitBangedI2C::FromDescription(Machine& machine,
                                                            const nlohmann::json& description,
                                                            const std::string& where,
                                                            std::string name)
{
    CheckObject(description, where, {"scl", "sda", "chips"});
    auto bus = std::make_unique<BitBangedI2C>(
        static_cast<std::uint32_t>(NumberOr(description, "scl", where, 31, 4)),
        static_cast<std::uint32_t>(NumberOr(description, "sda", where, 31, 5)), machine.GetTrace(),
        std::move(name));
    const nlohmann::json& chips = ArrayOr(description, "chips", where);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const std::string field = Indexed(where + ".chips", i);
        const auto address = static_cast<std::uint8_t>(
            NumberAt(chips[i].value("address", nlohmann::json()), field + ".address", kU8));
        // Bit 0 of the address is dropped in Keep, so 0xA0 and 0xA1 name the same chip.
        bus->Keep(address, ChipRegistry::Instance().Create(TextOr(chips[i], "chip", field, ""),
                                                           ChipSetup{machine, chips[i], field}));
    }
    return bus;
}

void BitBangedI2C::Keep(std::uint8_t address, std::unique_ptr<I2CChip> chip)
{
    const auto key = static_cast<std::uint8_t>(address & 0xFEu);
    // The bus gets a reference while m_chips takes ownership; moving the pointer leaves the chip
    // itself in place, so the reference stays good.
    m_bus.Attach(key, *chip);
    m_chips[key] = std::move(chip);
}

void BitBangedI2C::Drive(std::uint32_t levels)
{
    const bool clockHigh = ((levels >> m_clockPad) & 1u) != 0;
    const bool dataHigh = ((levels >> m_dataPad) & 1u) != 0;
    // SCL must be high both before and after for a SDA change to be a START or STOP. If both lines
    // change in one call, the clock edge is handled and the new SDA level is its data.
    if (m_clockHigh && clockHigh && m_dataHigh != dataHigh) {
        if (dataHigh) {
            Stop();
        } else {
            Start();
        }
    } else if (!m_clockHigh && clockHigh) {
        RisingEdge(dataHigh);
    } else if (m_clockHigh && !clockHigh) {
        FallingEdge();
    }
    m_clockHigh = clockHigh;
    m_dataHigh = dataHigh;
}

std::uint32_t BitBangedI2C::PulledLow() const
{
    return m_pullData || m_dataStuckLow ? 1u << m_dataPad : 0;
}

void BitBangedI2C::Start()
{
    // A START before any STOP is a repeated one. It also revives a transaction that was being
    // ignored, and drops a half-received byte.
    Word(m_phase == Phase::kIdle ? "S" : "Sr");
    m_phase = Phase::kAddress;
    m_bits = 0;
    m_shift = 0;
    m_pullData = false;
}

void BitBangedI2C::Stop()
{
    if (m_phase == Phase::kIdle) {
        return;
    }
    m_bus.Stop();
    Word("P");
    if (m_trace.Enabled()) {
        m_trace.Append("i2c " + m_name + " " + m_line);
    }
    // The words are collected even while the trace is off, so the line is cleared in either case.
    m_line.clear();
    m_phase = Phase::kIdle;
    m_pullData = false;
}

void BitBangedI2C::RisingEdge(bool data)
{
    if (m_phase == Phase::kIdle || m_phase == Phase::kIgnored) {
        return;
    }
    if (m_bits < kAcknowledgeClock) {
        // In a read, m_shift holds the byte being sent, which sampling SDA would destroy; the
        // clock is just counted.
        if (m_phase != Phase::kRead) {
            m_shift = static_cast<std::uint8_t>((m_shift << 1) | (data ? 1 : 0));
        }
        ++m_bits;
    } else if (m_bits == kAcknowledgeClock) {
        if (m_phase == Phase::kRead) {
            // The master acknowledges by holding SDA low. FallingEdge acts on this once the ninth
            // clock ends.
            m_acknowledged = !data;
            m_line += m_acknowledged ? "+" : "-";
        }
        m_bits = kByteDone;
    }
}

void BitBangedI2C::FallingEdge()
{
    if (m_phase == Phase::kIdle || m_phase == Phase::kIgnored) {
        return;
    }
    if (m_phase == Phase::kRead && m_bits < kAcknowledgeClock) {
        // m_bits clocks have passed, so the next bit is 7 - m_bits: for 0x5A, after one clock, bit
        // 6 is 1 and SDA is let go.
        m_pullData = ((m_shift >> (7 - m_bits)) & 1u) == 0;
        return;
    }
    if (m_bits == kAcknowledgeClock) {
        if (m_phase == Phase::kRead) {
            m_pullData = false;  // the master's acknowledge
        } else {
            ByteTaken();
        }
        return;
    }
    // Falls in the middle of a received byte end here, as does the first fall after a START, when
    // no bit has been clocked yet.
    if (m_bits != kByteDone) {
        return;
    }
    m_pullData = false;
    m_bits = 0;
    // The refusal came from the chip side for an address or written byte, or from the master after
    // a read byte. Clocks are then ignored until the next START or STOP.
    if (!m_acknowledged) {
        m_phase = Phase::kIgnored;
        return;
    }
    if (m_phase == Phase::kWrite || (m_phase == Phase::kAddress && !m_reading)) {
        m_phase = Phase::kWrite;
        m_shift = 0;
        return;
    }
    // Reached after an acknowledged read address and after each read byte the master acknowledged,
    // so a byte is fetched from the chip just when it will be clocked out.
    m_phase = Phase::kRead;
    m_shift = m_bus.ReadByte();
    Word("r:" + HexByte(m_shift));
    // Bit 7 must be on SDA before the next rising edge; the later falls put out bits 6 to 0.
    m_pullData = (m_shift & 0x80u) == 0;
}

void BitBangedI2C::ByteTaken()
{
    if (m_phase == Phase::kAddress) {
        m_reading = (m_shift & 1u) != 0;
        // The address byte goes to the bus with its read bit still in place.
        m_acknowledged = m_bus.Start(m_shift);
    } else {
        m_acknowledged = m_bus.WriteByte(m_shift);
    }
    Word(HexByte(m_shift) + (m_acknowledged ? "+" : "-"));
    // Pulled from the fall after the eighth clock until the fall after the ninth, so the master
    // sees the acknowledge while SCL is high.
    m_pullData = m_acknowledged;
}

void BitBangedI2C::Word(const std::string& word)
{
    m_line += (m_line.empty() ? "" : " ") + word;
}

std::string BitBangedI2C::HexByte(std::uint8_t byte)
{
    constexpr const char* kDigits = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace pravik::sim
