#include "pravik/families/mekko/mekko_i2c_control.h"

#include <algorithm>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kArbiter = 57;
constexpr std::uint32_t kHardwareArbiter = 1u << 0;
constexpr std::uint32_t kDirection = 293;
constexpr std::uint32_t kReading = 1u << 0;
constexpr std::uint32_t kWriting = 1u << 8;
constexpr std::uint32_t kStatus = 8012;
constexpr std::uint32_t kDone = 1u << 0;
constexpr std::uint32_t kNak = 1u << 1;
constexpr std::uint32_t kTimeout = 1u << 2;
constexpr std::uint32_t kGo = 1u << 3;
constexpr std::uint32_t kClearStatus = 0x7;
constexpr std::uint32_t kReset = 8013;
constexpr std::uint32_t kControl = 8014;
constexpr std::uint32_t kStart = 1u << 0;
constexpr std::uint32_t kStop = 1u << 1;
constexpr std::uint32_t kReceive = 1u << 2;
constexpr std::uint32_t kEnable = 1u << 8;
constexpr unsigned kPinShift = 16;
constexpr std::uint32_t kSetup = 8015;
constexpr std::uint32_t kAddressFollows = 1u << 0;
constexpr std::uint32_t kCountField = 0xF00;
constexpr std::uint32_t kPrescaleField = 0xFFFF0000;
constexpr std::uint32_t kLimit = 8016;
constexpr std::uint32_t kLimitBits = 0x83;
constexpr std::uint32_t kLimitField = 0xFF000000;
constexpr std::uint32_t kEngineLimit = 0x28;
constexpr std::uint32_t kData = 8017;
constexpr std::uint32_t kRequest = 8020;
constexpr std::uint32_t kRequestBit = 1u << 0;
constexpr std::uint32_t kGranted = 1u << 1;
constexpr std::uint32_t kRelease = 1u << 8;
constexpr std::uint32_t kChunk = 16;
// The receive count field holds 0 to 15 bytes.
constexpr std::uint32_t kReceiveChunk = 15;
constexpr std::uint32_t kBusWaits = 10;
constexpr std::uint32_t kChunkDelay = 1000;
constexpr std::uint32_t kCompletionReads = 32768;
constexpr std::uint32_t kGrantReads = 2097152;
constexpr std::uint32_t kFastClock = 400;
constexpr std::uint32_t kSlowClock = 250;

bool StartsTransfer(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2COpenTransaction;
}

bool EndsTransfer(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2CClosingTransaction;
}

}  // namespace

CMekkoI2CControl::CMekkoI2CControl(CGraphicsDevice* device) : CI2CControl(device, nullptr, nullptr)
{
    m_vI2CLines.clear();
}

std::uint32_t CMekkoI2CControl::Reg(std::uint32_t index)
{
    return m_pDevice->ReadMMReg32(index * 4);
}

void CMekkoI2CControl::SetReg(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->WriteMMReg32(index * 4, value);
}

void CMekkoI2CControl::SetBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) | bits);
}

std::uint32_t CMekkoI2CControl::EngineClock()
{
    CClockControl* clocks = m_pDevice->GetClockControl();
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    if (clocks == nullptr || !clocks->GetClocks(&engine, &memory, ClockGetFlags{1})) {
        return 0;
    }
    return engine;
}

std::uint32_t CMekkoI2CControl::SetI2CClock(std::uint32_t clock)
{
    if (clock < 1 || clock > kFastClock) {
        return 0;
    }
    const std::uint32_t m = clock <= kSlowClock ? 127 : 32;
    const std::uint32_t n = EngineClock() * 10 / (4 * m * clock);
    SetReg(kSetup, (Reg(kSetup) & 0xFFFF) | (n & 0xFF) << 16 | m << 24);
    m_prescale = m << 8 | n;
    return GetI2CClock();
}

std::uint32_t CMekkoI2CControl::GetI2CClock()
{
    const std::uint32_t setup = Reg(kSetup);
    const std::uint32_t n = (setup >> 16) & 0xFF;
    const std::uint32_t m = setup >> 24;
    if (n == 0 || m == 0) {
        return 0;
    }
    return EngineClock() * 10 / (4 * m * n);
}

bool CMekkoI2CControl::ResetEngine()
{
    m_bNak = false;
    m_pinSelect = 0;
    return true;
}

bool CMekkoI2CControl::FreeBus(I2CResult* result)
{
    for (std::uint32_t waits = 0; (Reg(kStatus) & kGo) != 0; ++waits) {
        if (waits == kBusWaits) {
            m_bTimeout = true;
            break;
        }
        m_pDevice->MicroSecondDelay(kChunkDelay);
    }
    const std::uint32_t status = Reg(kStatus);
    m_bNak = m_bNak || (status & kNak) != 0;
    m_bTimeout = m_bTimeout || (status & kTimeout) != 0;
    if (m_bNak || m_bTimeout) {
        *result |= kI2CResultNak;
        return false;
    }
    return true;
}

void CMekkoI2CControl::PrepareTransfer()
{
    SetReg(kStatus, kClearStatus);
    SetReg(kReset, 1);
    SetReg(kControl, std::uint32_t{m_pinSelect} << kPinShift);
    m_bNak = false;
    m_bTimeout = false;
}

void CMekkoI2CControl::RunChunk(std::uint32_t control, I2CResult* status)
{
    SetReg(kControl, Reg(kControl) | control | kEnable);
    SetReg(kStatus, kGo);
    m_pDevice->MicroSecondDelay(kChunkDelay);
    FreeBus(status);
}

bool CMekkoI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                               I2CResult* result)
{
    PrepareTransfer();
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t chunk = std::min(kChunk, count - done);
        SetReg(kSetup, (chunk - 1) << 8 | m_controlWord | kAddressFollows);
        SetReg(kLimit, m_limitWord | 0x80);
        for (std::uint32_t i = 0; i < chunk; ++i) {
            SetReg(kData, data[done + i]);
        }
        std::uint32_t control = m_pinSelect;
        if (done == 0 && StartsTransfer(mode)) {
            control |= kStart;
        }
        done += chunk;
        if (done == count && EndsTransfer(mode)) {
            control |= kStop;
        }
        RunChunk(control, result);
    }
    return *result == 0;
}

bool CMekkoI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                               I2CTransferMode mode, I2CResult* result)
{
    *result = 0;
    PrepareTransfer();
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t chunk = std::min(kReceiveChunk, count - done);
        std::uint32_t control = kReceive;
        if (done == 0) {
            SetReg(kSetup, chunk << 8 | m_controlWord | kAddressFollows);
            SetReg(kLimit, m_limitWord | 0x80);
            SetReg(kData, address);
            control |= StartsTransfer(mode) ? kStart : 0;
        } else {
            SetReg(kSetup, chunk << 8 | m_controlWord);
            SetReg(kLimit, m_limitWord | 0x80);
        }
        if (done + chunk == count && EndsTransfer(mode)) {
            control |= kStop;
        }
        RunChunk(control, result);
        for (std::uint32_t i = 0; i < chunk; ++i) {
            buffer[done + i] = m_bNak ? 0xFF : static_cast<std::uint8_t>(Reg(kData));
        }
        done += chunk;
    }
    return *result == 0;
}

I2CResult CMekkoI2CControl::WaitForCompletion()
{
    bool timedOut = true;
    for (std::uint32_t reads = 0; reads <= kCompletionReads; ++reads) {
        if ((Reg(kStatus) & kDone) != 0) {
            timedOut = false;
            break;
        }
    }
    if (timedOut) {
        Reg(kStatus);
    }
    const std::uint32_t status = Reg(kStatus);
    I2CResult result = (status & kNak) != 0 ? kI2CResultNak : 0;
    if ((status & kTimeout) != 0 || timedOut) {
        result |= kI2CResultTimeout;
    }
    return result;
}

bool CMekkoI2CControl::RequestEngine()
{
    if ((Reg(kArbiter) & kHardwareArbiter) != 0) {
        return true;
    }
    SetBits(kRequest, kRequestBit);
    for (std::uint32_t reads = 0; reads <= kGrantReads; ++reads) {
        if ((Reg(kRequest) & kGranted) != 0) {
            return true;
        }
    }
    return false;
}

void CMekkoI2CControl::ReleaseEngine()
{
    if ((Reg(kArbiter) & kHardwareArbiter) == 0) {
        SetBits(kRequest, kRelease);
    }
}

// Bits 31:24 take m and bits 23:16 n, as SetI2CClock writes them.
void CMekkoI2CControl::ProgramPrescale()
{
    const std::uint32_t prescale = (m_prescale >> 8 & 0xFF) << 24 | (m_prescale & 0xFF) << 16;
    SetReg(kSetup, (Reg(kSetup) & ~kPrescaleField) | prescale);
}

I2CResult CMekkoI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                         I2CTransferMode mode)
{
    m_saved293 = Reg(kDirection);
    SetReg(kDirection, m_saved293 | kWriting);
    I2CResult status = RequestEngine() ? 0 : kI2CResultTimeout;
    SetBits(kStatus, kDone);
    SetBits(kStatus, kNak);
    SetBits(kStatus, kTimeout);
    SetBits(kReset, 1);
    SetReg(kControl, m_nLine << kPinShift);
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t chunk = std::min(kChunk, count - done);
        ProgramPrescale();
        SetReg(kSetup, (Reg(kSetup) & ~(kCountField | 0x7u)) | (chunk - 1) << 8 | kAddressFollows);
        SetBits(kLimit, 0x80);
        SetBits(kLimit, 0x01);
        SetBits(kLimit, 0x02);
        for (std::uint32_t i = 0; i < chunk; ++i) {
            SetReg(kData, data[done + i]);
        }
        std::uint32_t control = Reg(kControl) & ~(kStart | kStop);
        if (done == 0 && StartsTransfer(mode)) {
            control |= kStart;
        }
        done += chunk;
        if (done == count && EndsTransfer(mode)) {
            control |= kStop;
        }
        SetReg(kControl, control | kEnable);
        SetBits(kStatus, kGo);
        status |= WaitForCompletion();
    }
    ReleaseEngine();
    SetReg(kDirection, m_saved293);
    return status;
}

I2CResult CMekkoI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                        std::uint32_t count, I2CTransferMode mode)
{
    m_saved293 = Reg(kDirection);
    SetReg(kDirection, m_saved293 | kReading);
    I2CResult status = RequestEngine() ? 0 : kI2CResultTimeout;
    SetReg(kControl, m_nLine << kPinShift);
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t chunk = std::min(kReceiveChunk, count - done);
        SetBits(kStatus, kDone | kNak | kTimeout);
        SetBits(kReset, 1);
        const std::uint32_t limit = (Reg(kLimit) & ~kLimitField) | kEngineLimit << 24;
        if (done == 0) {
            ProgramPrescale();
            SetReg(kSetup, (Reg(kSetup) & ~(kCountField | 0x7u)) | chunk << 8 | kAddressFollows);
            SetReg(kLimit, limit | kLimitBits);
            SetReg(kData, (address & 0xFF) | 1u);
            std::uint32_t control = Reg(kControl) & ~kStart;
            SetReg(kControl, StartsTransfer(mode) ? control | kStart : control);
        } else {
            SetReg(kSetup, (Reg(kSetup) & ~(kCountField | 0x7u)) | chunk << 8);
            SetReg(kLimit, limit);
        }
        std::uint32_t control = Reg(kControl) & ~kStop;
        if (done + chunk == count && EndsTransfer(mode)) {
            control |= kStop;
        }
        SetReg(kControl, control | kReceive | kEnable);
        SetBits(kStatus, kGo);
        status = WaitForCompletion();
        for (std::uint32_t i = 0; i < chunk; ++i) {
            buffer[done + i] = status != 0 ? 0xFF : static_cast<std::uint8_t>(Reg(kData));
        }
        done += chunk;
    }
    ReleaseEngine();
    SetReg(kDirection, m_saved293);
    return status;
}
