#include "pravik/board/current_sensors/ads1112.h"

#include <array>

#include "pravik/device/controls/i2c_control.h"

namespace {

constexpr std::uint32_t kAttempts = 100;
constexpr std::uint8_t kNotReady = 0x80;
constexpr std::uint32_t kConversions = 2;

}  // namespace

CADS1112::CADS1112(CI2CControl* i2c, std::uint32_t line) : m_pI2C(i2c), m_Line(line) {}

std::uint8_t CADS1112::ConfigByte() const
{
    return static_cast<std::uint8_t>(((m_ST & 1u) << 7) | ((m_INP & 3u) << 5) | ((m_SC & 1u) << 4) |
                                     ((m_DR & 3u) << 2) | (m_PGA & 3u));
}

std::uint32_t CADS1112::WriteConfig()
{
    m_pI2C->SetDDCLine(m_Line);
    std::array<std::uint8_t, 2> bytes = {m_Address, ConfigByte()};
    I2CResult written = 0;
    I2CResult freed = 0;
    m_pI2C->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(), kI2CWholeTransaction,
                    &written);
    m_pI2C->FreeBus(&freed);
    return written | freed;
}

bool CADS1112::Detect()
{
    m_pI2C->SetDDCLine(m_Line);
    std::array<std::uint8_t, 3> bytes{};
    I2CResult read = 0;
    I2CResult freed = 0;
    m_pI2C->GetData(m_Address | 1u, static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                    kI2CWholeTransaction, &read);
    m_pI2C->FreeBus(&freed);
    if ((read | freed) != 0) {
        return false;
    }
    m_ST = 1;
    WriteConfig();
    m_ST = 0;
    WriteConfig();
    return true;
}

std::uint16_t CADS1112::ReadConversion()
{
    m_pI2C->SetDDCLine(m_Line);
    bool notReadySeen = false;
    std::uint32_t completed = 0;
    I2CResult accumulated = 0;
    for (std::uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
        std::array<std::uint8_t, 3> bytes{};
        I2CResult read = 0;
        I2CResult freed = 0;
        m_pI2C->GetData(m_Address | 1u, static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                        kI2CWholeTransaction, &read);
        m_pI2C->FreeBus(&freed);
        accumulated |= read | freed;
        if (accumulated != 0) {
            continue;
        }
        if ((bytes[2] & kNotReady) != 0) {
            notReadySeen = true;
        } else if (notReadySeen) {
            notReadySeen = false;
            if (++completed == kConversions) {
                return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
            }
        }
    }
    return 0;
}

double CADS1112::Step() const
{
    switch (m_DR) {
    case 0:
        return 0.001;
    case 1:
        return 0.00025;
    case 2:
        return 0.000125;
    case 3:
        return 0.0000625;
    default:
        return -1.0;
    }
}

double CADS1112::ReadInput(std::uint32_t input)
{
    m_INP = input;
    WriteConfig();
    return static_cast<std::int16_t>(ReadConversion()) * Step();
}

double CADS1112::ReadInput1()
{
    return ReadInput(1);
}

double CADS1112::ReadInput2()
{
    return ReadInput(2);
}

double CADS1112::ReadInput3()
{
    return ReadInput(3);
}
