#include "pravik/families/ravo/ravo_i2c_control.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

const std::vector<std::uint32_t> kLines = {1, 2, 3};
constexpr std::uint32_t kInitialClock = 50;
constexpr double kReferenceHz = 27000000.0;

constexpr std::uint32_t kMultiplierRegister = 311;
constexpr std::uint32_t kDoubleClock = 1u << 16;
constexpr std::uint32_t kControl = 8012;
constexpr std::uint32_t kGo = 1u << 0;
constexpr unsigned kLineShift = 8;
constexpr std::uint32_t kLineBits = 0x700;
constexpr std::uint32_t kControlClearedBits = 0x300000;
constexpr std::uint32_t kMode = 8013;
constexpr std::uint32_t kReadMode = 0x1101;
constexpr std::uint32_t kWriteModeCleared = 0x32;
constexpr std::uint32_t kWriteModeSet = 0x1101;
constexpr std::uint32_t kArbitration = 8014;
constexpr std::uint32_t kArbitrationBits = 0x2222;
constexpr std::uint32_t kStatus = 8015;
constexpr std::uint32_t kDone = 1u << 2;
constexpr std::uint32_t kTimeout = 1u << 5;
constexpr std::uint32_t kNak = 1u << 12;
constexpr std::uint32_t kTransaction = 8025;
constexpr std::uint32_t kRead = 1u << 0;
constexpr std::uint32_t kStart = 1u << 12;
constexpr std::uint32_t kStop = 1u << 13;
constexpr unsigned kCountShift = 16;
constexpr std::uint32_t kBuffer = 8029;
constexpr std::uint32_t kBufferIndex = 0x80000000;
constexpr std::uint32_t kBufferReadFromOne = 0x80010001;
constexpr unsigned kByteShift = 8;
constexpr std::uint32_t kPointers[] = {8080, 8084};
constexpr std::uint32_t kReadPointer = 8088;
constexpr std::uint32_t kWriteSetup = 0x28010083;
constexpr std::uint32_t kWriteSetupKept = 0x7C;
constexpr std::uint32_t kReadSetup = 0x28000083;
constexpr std::uint32_t kReadSetupKept = 0x00FF007C;
constexpr std::uint32_t kMaxPolls = 0x200000;
constexpr std::uint32_t kBufferBytes = 144;
constexpr std::uint32_t kMaxWriteCount = 256;
constexpr std::uint32_t kMaxReadCount = 255;

}  // namespace

CRavoI2CControl::CRavoI2CControl(CGraphicsDevice* device) : CI2CControl(device, &kLines, &kLines)
{
    for (const std::uint32_t line : kLines) {
        m_nLine = line;
        SetI2CClock(kInitialClock);
    }
}

std::uint32_t CRavoI2CControl::Multiplier()
{
    return (m_pDevice->MMRegRead32(kMultiplierRegister) & kDoubleClock) != 0 ? 2 : 1;
}

std::uint32_t CRavoI2CControl::SpeedRegister() const
{
    return m_nLine == 1 ? 8021 : m_nLine == 2 ? 8023 : 8019;
}

std::uint32_t CRavoI2CControl::SetupRegister() const
{
    return SpeedRegister() + 1;
}

std::uint32_t CRavoI2CControl::SetI2CClock(std::uint32_t clock)
{
    if (clock == 0) {
        Error() << "CRavoI2CControl::SetI2CClock - clock of 0 kHz refused" << std::endl;
        return GetI2CClock();
    }
    const auto prescale =
        static_cast<std::uint32_t>(Multiplier() * kReferenceHz / (clock * 1000.0)) & 0xFFFF;
    const std::uint32_t speed = SpeedRegister();
    m_pDevice->MMRegWrite32(speed, (m_pDevice->MMRegRead32(speed) & 0xFFFF) | prescale << 16);
    return GetI2CClock();
}

std::uint32_t CRavoI2CControl::GetI2CClock()
{
    std::uint32_t prescale = m_pDevice->MMRegRead32(SpeedRegister()) >> 16;
    if (prescale == 0) {
        prescale = 1;
    }
    const double hertz = Multiplier() * kReferenceHz / prescale;
    return static_cast<std::uint32_t>(std::floor(hertz + 0.5)) / 1000;
}

bool CRavoI2CControl::ResetEngine()
{
    return true;
}

bool CRavoI2CControl::SetDDCLine(std::uint32_t line)
{
    m_bLineUsable = std::find(kLines.begin(), kLines.end(), line) != kLines.end();
    return CI2CControl::SetDDCLine(line);
}

bool CRavoI2CControl::SetLine_Debug(std::uint32_t line)
{
    return SetDDCLine(line);
}

I2CResult CRavoI2CControl::WaitForEngine()
{
    I2CResult status = 0;
    std::uint32_t polls = 0;
    while ((m_pDevice->MMRegRead32(kStatus) & kDone) == 0 && polls < kMaxPolls) {
        ++polls;
    }
    if (polls == kMaxPolls) {
        status = kI2CResultTimeout;
    }
    m_pDevice->MMRegRead32(kStatus);
    if ((m_pDevice->MMRegRead32(kStatus) & kTimeout) != 0) {
        status = kI2CResultTimeout;
    }
    return status;
}

bool CRavoI2CControl::FreeBus(I2CResult* result)
{
    if (!m_bLineUsable) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = WaitForEngine();
    return *result == 0;
}

// Without a usable line nothing is sent and the call fails with status 8.
bool CRavoI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                              I2CResult* result)
{
    *result = m_bLineUsable ? WriteI2CData(data, count, mode) : kI2CResultNoLine;
    return *result == 0;
}

bool CRavoI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                              I2CTransferMode mode, I2CResult* result)
{
    *result = m_bLineUsable ? ReadI2CData(address, buffer, count, mode) : kI2CResultNoLine;
    return *result == 0;
}

void CRavoI2CControl::Prepare(std::uint32_t setupKept, std::uint32_t setup)
{
    m_pDevice->MMRegWrite32(kArbitration, m_pDevice->MMRegRead32(kArbitration) | kArbitrationBits);
    m_pDevice->MMRegWrite32(kControl,
                            (m_pDevice->MMRegRead32(kControl) & ~kLineBits) |
                                ((m_nLine << kLineShift) & kLineBits));
    const std::uint32_t setupRegister = SetupRegister();
    m_pDevice->MMRegWrite32(setupRegister,
                            (m_pDevice->MMRegRead32(setupRegister) & setupKept) | setup);
    m_pDevice->MMRegWrite32(kControl, m_pDevice->MMRegRead32(kControl) & ~kControlClearedBits);
}

std::uint32_t CRavoI2CControl::Transaction(std::uint32_t count, bool read,
                                           I2CTransferMode mode) const
{
    std::uint32_t transaction = ((count & 0xFF) << kCountShift) | (read ? kRead : 0);
    if ((mode & kI2CClosingTransaction) == 0) {
        transaction |= kStart;
    }
    if ((mode & kI2COpenTransaction) == 0) {
        transaction |= kStop;
    }
    return transaction;
}

I2CResult CRavoI2CControl::Run()
{
    m_pDevice->MMRegWrite32(kControl, m_pDevice->MMRegRead32(kControl) | kGo);
    I2CResult status = 0;
    std::uint32_t polls = 0;
    while ((m_pDevice->MMRegRead32(kStatus) & kDone) == 0 && polls < kMaxPolls) {
        ++polls;
    }
    if (polls == kMaxPolls) {
        status = kI2CResultTimeout;
    }
    if ((m_pDevice->MMRegRead32(kStatus) & kNak) != 0) {
        status |= kI2CResultNak;
    }
    if ((m_pDevice->MMRegRead32(kStatus) & kTimeout) != 0) {
        status |= kI2CResultTimeout;
    }
    return status;
}

// A count outside 1-256 cannot be programmed: it is refused before the engine is touched.
I2CResult CRavoI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                        I2CTransferMode mode)
{
    if (count < 1 || count > kMaxWriteCount) {
        Warning() << "CRavoI2CControl::WriteI2CData() - byte count " << count << " refused (1 to "
                  << kMaxWriteCount << ")" << std::endl;
        return kI2CResultNak;
    }
    for (const std::uint32_t pointer : kPointers) {
        m_pDevice->MMRegWrite32(pointer, 0);
    }
    m_pDevice->MMRegWrite32(kMode,
                            (m_pDevice->MMRegRead32(kMode) & ~kWriteModeCleared) | kWriteModeSet);
    Prepare(kWriteSetupKept, kWriteSetup);
    m_pDevice->MMRegWrite32(kTransaction, Transaction(count - 1, false, mode));
    m_pDevice->MMRegWrite32(kBuffer, kBufferIndex | std::uint32_t{data[0]} << kByteShift);
    for (std::uint32_t i = 1; i < count; ++i) {
        m_pDevice->MMRegWrite32(kBuffer, std::uint32_t{data[i]} << kByteShift);
    }
    return Run();
}

I2CResult CRavoI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                       std::uint32_t count, I2CTransferMode mode)
{
    if (count > kMaxReadCount) {
        Warning() << "CRavoI2CControl::ReadI2CData() - byte count " << count << " refused (0 to "
                  << kMaxReadCount << ")" << std::endl;
        return kI2CResultNak;
    }
    for (const std::uint32_t pointer : kPointers) {
        m_pDevice->MMRegWrite32(pointer, 0);
    }
    m_pDevice->MMRegWrite32(kReadPointer, 0);
    m_pDevice->MMRegWrite32(kMode, kReadMode);
    Prepare(kReadSetupKept, kReadSetup);
    m_pDevice->MMRegWrite32(kTransaction, Transaction(count, true, mode));
    m_pDevice->MMRegWrite32(kBuffer, kBufferIndex | (address & 0xFF) << kByteShift);
    const I2CResult status = Run();
    m_pDevice->MMRegWrite32(kBuffer, kBufferReadFromOne);
    const std::uint32_t delivered = std::min(count, kBufferBytes);
    for (std::uint32_t i = 0; i < delivered; ++i) {
        buffer[i] = (status & kI2CResultNak) != 0
                        ? 0xFF
                        : static_cast<std::uint8_t>(m_pDevice->MMRegRead32(kBuffer) >> kByteShift);
    }
    return status;
}
