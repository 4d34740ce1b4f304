#include "pravik/board/smbus/zeb_smbus.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/hwaccess/hw_service_functions.h"

namespace {

// Host-controller registers, from the I/O base.
constexpr std::uint16_t kStatus = 0x00;
constexpr std::uint16_t kControl = 0x02;
constexpr std::uint16_t kCommand = 0x03;
constexpr std::uint16_t kAddress = 0x04;
constexpr std::uint16_t kData0 = 0x05;
constexpr std::uint16_t kData1 = 0x06;
constexpr std::uint16_t kBlockData = 0x07;
constexpr std::uint16_t kSemaphore0 = 0x08;
constexpr std::uint16_t kTiming = 0x0E;
constexpr std::uint16_t kSemaphore1 = 0x14;

constexpr std::uint8_t kHostBusy = 0x01;
constexpr std::uint8_t kErrors = 0x1C;
constexpr std::uint8_t kClearStatus = 0x1F;
constexpr std::uint8_t kStart = 0x40;
constexpr std::uint8_t kSemaphore0Request = 0x10;
constexpr std::uint8_t kSemaphore0Release = 0x20;
constexpr std::uint8_t kSemaphore1Request = 0x01;
constexpr std::uint8_t kSemaphore1Release = 0x02;

constexpr std::uint8_t kQuick = 0x00;
constexpr std::uint8_t kByte = 0x04;
constexpr std::uint8_t kByteData = 0x08;
constexpr std::uint8_t kWordData = 0x0C;
constexpr std::uint8_t kBlock = 0x14;

constexpr std::uint32_t kPolls = 5000;
constexpr std::uint32_t kSemaphoreAttempts = 5000;
constexpr std::uint8_t kChunk = 9;

constexpr std::uint16_t kPMIndex = 0xCD6;
constexpr std::uint16_t kPMData = 0xCD7;

constexpr std::uint32_t kHubId = 0x780B1022;
constexpr std::uint32_t kSB4385 = 0x43851002;
constexpr std::array<std::uint32_t, 5> kSouthbridges = {0x43531002, 0x43631002, 0x43721002, kSB4385,
                                                        kHubId};
constexpr std::uint8_t kHostModeRegister = 0xD2;

// The Error stream, left in hexadecimal for the register values of the line.
std::ostream& HexError()
{
    return Error() << std::hex;
}

}  // namespace

CZebSMBUS::Transaction CZebSMBUS::Of(std::uint8_t protocol, std::uint8_t address,
                                     std::optional<std::uint8_t> command)
{
    Transaction transaction;
    transaction.protocol = protocol;
    transaction.address = address;
    transaction.command = command;
    return transaction;
}

class CZebSMBUS::BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy), m_held(!busy) { m_busy = true; }
    ~BusyScope()
    {
        if (m_held) {
            m_busy = false;
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    bool Held() const { return m_held; }

private:
    bool& m_busy;
    bool m_held;
};

class CZebSMBUS::SemaphoreScope {
public:
    explicit SemaphoreScope(CZebSMBUS& bus) : m_bus(bus), m_held(bus.AcquireSemaphore()) {}
    ~SemaphoreScope()
    {
        if (m_held) {
            m_bus.ReleaseSemaphore();
        }
    }
    SemaphoreScope(const SemaphoreScope&) = delete;
    SemaphoreScope& operator=(const SemaphoreScope&) = delete;
    bool Held() const { return m_held; }

private:
    CZebSMBUS& m_bus;
    bool m_held;
};

CZebSMBUS::CZebSMBUS(std::uint32_t index) : m_Index(index)
{
    if (index > 1) {
        throw std::out_of_range("CZebSMBUS::CZebSMBUS() :  index out of range");
    }
    FindSouthbridge();
    const bool pmMethod = m_DeviceId == 0x780B || (m_DeviceId == 0x4385 && m_Revision >= 0x40);
    m_bHub = m_DeviceId == 0x780B;
    m_bRev40 = m_DeviceId == 0x4385 && m_Revision >= 0x40;
    m_bRev39 = m_DeviceId == 0x4385 && m_Revision >= 0x39 && m_Revision < 0x40;
    if (index == 0) {
        m_IOBase = pmMethod ? PMBase(0x2D, 0x2C) : ConfigBase(m_bRev39 ? 0x90 : 0x10);
    } else if (pmMethod) {
        m_IOBase = PMBase(0x29, 0x28);
    } else if (m_DeviceId == 0x4385) {
        m_IOBase = ConfigBase(0x58);
    }
    if (m_IOBase == 0) {
        throw std::runtime_error("CZebSMBUS::CZebSMBUS() : no I/O base for the controller");
    }
}

void CZebSMBUS::FindSouthbridge()
{
    for (unsigned devfn = 0; devfn < 255; ++devfn) {
        std::uint32_t id = 0;
        ReadPCIConfig32(0, static_cast<std::uint8_t>(devfn), 0, &id);
        if (std::find(kSouthbridges.begin(), kSouthbridges.end(), id) != kSouthbridges.end()) {
            m_DevFn = static_cast<std::uint8_t>(devfn);
            m_DeviceId = static_cast<std::uint16_t>(id >> 16);
            ReadPCIConfig8(0, m_DevFn, 0x08, &m_Revision);
            return;
        }
    }
    throw std::runtime_error("CZebSMBUS::CZebSMBUS() : Zeb Southbridge detection failed");
}

std::uint16_t CZebSMBUS::PMBase(std::uint8_t high, std::uint8_t low) const
{
    WriteIOPort8(kPMIndex, high);
    const std::uint16_t highByte = ReadIOPort8(kPMData);
    WriteIOPort8(kPMIndex, low);
    const std::uint16_t lowByte = ReadIOPort8(kPMData);
    return static_cast<std::uint16_t>(((highByte << 8) + lowByte) & 0xFFE0);
}

std::uint16_t CZebSMBUS::ConfigBase(std::uint32_t reg) const
{
    std::uint16_t base = 0;
    ReadPCIConfig16(0, m_DevFn, reg, &base);
    return static_cast<std::uint16_t>(base & 0xFFF0);
}

std::uint8_t CZebSMBUS::In(std::uint16_t offset)
{
    return ReadIOPort8(static_cast<std::uint16_t>(m_IOBase + offset));
}

void CZebSMBUS::Out(std::uint16_t offset, std::uint8_t value)
{
    WriteIOPort8(static_cast<std::uint16_t>(m_IOBase + offset), value);
}

bool CZebSMBUS::AcquireSemaphore()
{
    if (!SemaphoreUsed()) {
        return true;
    }
    for (std::uint32_t attempt = 0; attempt < kSemaphoreAttempts; ++attempt) {
        if (m_Index == 0) {
            Out(kSemaphore0,
                static_cast<std::uint8_t>((In(kSemaphore0) & 0x0F) | kSemaphore0Request));
            if ((In(kSemaphore0) & kSemaphore0Request) != 0) {
                return true;
            }
        } else {
            Out(kSemaphore1, kSemaphore1Request);
            if ((In(kSemaphore1) & kSemaphore1Request) != 0) {
                return true;
            }
        }
    }
    HexError() << "CZebSMBUS::AcquireSemaphore() - the host semaphore of SMBus " << m_Index
               << " was not granted" << std::endl;
    return false;
}

void CZebSMBUS::ReleaseSemaphore()
{
    if (!SemaphoreUsed()) {
        return;
    }
    if (m_Index == 0) {
        Out(kSemaphore0, static_cast<std::uint8_t>(In(kSemaphore0) | kSemaphore0Release));
    } else {
        Out(kSemaphore1, kSemaphore1Release);
    }
}

bool CZebSMBUS::IdleWait()
{
    for (std::uint32_t poll = 0; poll < kPolls; ++poll) {
        if ((In(kStatus) & kHostBusy) == 0) {
            return true;
        }
    }
    HexError() << "CZebSMBUS::IdleWait() - time-out, SMBus " << m_Index << " stays busy"
               << std::endl;
    return false;
}

bool CZebSMBUS::WaitForCompletion()
{
    if (m_Index == 1) {
        for (std::uint32_t poll = 0; poll < kPolls && (In(kStatus) & kHostBusy) == 0; ++poll) {
        }
    }
    std::uint8_t status = 0;
    for (std::uint32_t poll = 0; poll < kPolls; ++poll) {
        status = In(kStatus);
        if ((status & kErrors) != 0) {
            return false;
        }
        if ((status & kHostBusy) == 0) {
            return true;
        }
    }
    HexError() << "CZebSMBUS::WaitForCompletion() - time-out, host status 0x" << unsigned{status}
               << std::endl;
    return false;
}

bool CZebSMBUS::Run(const Transaction& transaction)
{
    if (!IdleWait()) {
        return false;
    }
    Out(kStatus, kClearStatus);
    Out(kAddress, transaction.address);
    if (transaction.command) {
        Out(kCommand, *transaction.command);
    }
    if (transaction.data0) {
        Out(kData0, *transaction.data0);
    }
    if (transaction.data1) {
        Out(kData1, *transaction.data1);
    }
    if (transaction.blockOut != nullptr) {
        In(kControl);
        for (std::uint8_t i = 0; i < transaction.blockCount; ++i) {
            Out(kBlockData, transaction.blockOut[i]);
        }
    }
    Out(kControl, transaction.protocol);
    if (!WaitForCompletion()) {
        return false;
    }
    Out(kStatus, kClearStatus);
    if (!WaitForCompletion()) {
        return false;
    }
    Out(kControl, static_cast<std::uint8_t>(In(kControl) | kStart));
    return WaitForCompletion();
}

bool CZebSMBUS::Flagged(const Transaction& transaction, std::uint8_t* data0, std::uint8_t* data1)
{
    BusyScope busy(m_bBusy);
    if (!busy.Held()) {
        return false;
    }
    SemaphoreScope semaphore(*this);
    if (!semaphore.Held() || !Run(transaction)) {
        return false;
    }
    if (data0 != nullptr) {
        *data0 = In(kData0);
    }
    if (data1 != nullptr) {
        *data1 = In(kData1);
    }
    return true;
}

bool CZebSMBUS::QuickWrite(std::uint8_t address)
{
    return Flagged(Of(kQuick, static_cast<std::uint8_t>(address & 0xFE)), nullptr, nullptr);
}

bool CZebSMBUS::QuickRead(std::uint8_t address)
{
    return Flagged(Of(kQuick, static_cast<std::uint8_t>(address | 1)), nullptr, nullptr);
}

bool CZebSMBUS::ByteWrite(std::uint8_t data, std::uint8_t address)
{
    Transaction transaction = Of(kByte, static_cast<std::uint8_t>(address & 0xFE));
    transaction.data0 = data;
    return Flagged(transaction, nullptr, nullptr);
}

bool CZebSMBUS::ByteRead(std::uint8_t* data, std::uint8_t address)
{
    return Flagged(Of(kByte, static_cast<std::uint8_t>(address | 1)), data, nullptr);
}

bool CZebSMBUS::ByteDataWrite(std::uint8_t command, std::uint8_t data, std::uint8_t address)
{
    Transaction transaction = Of(kByteData, static_cast<std::uint8_t>(address & 0xFE), command);
    transaction.data0 = data;
    return Flagged(transaction, nullptr, nullptr);
}

bool CZebSMBUS::ByteDataRead(std::uint8_t command, std::uint8_t* data, std::uint8_t address)
{
    return Flagged(Of(kByteData, static_cast<std::uint8_t>(address | 1), command), data, nullptr);
}

bool CZebSMBUS::WordDataWrite(std::uint8_t command, std::uint16_t word, std::uint8_t address)
{
    Transaction transaction = Of(kWordData, static_cast<std::uint8_t>(address & 0xFE), command);
    transaction.data0 = static_cast<std::uint8_t>(word >> 8);
    transaction.data1 = static_cast<std::uint8_t>(word);
    return Flagged(transaction, nullptr, nullptr);
}

bool CZebSMBUS::WordDataRead(std::uint8_t command, std::uint16_t* word, std::uint8_t address)
{
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (!Flagged(Of(kWordData, static_cast<std::uint8_t>(address | 1), command), &high, &low)) {
        return false;
    }
    *word = static_cast<std::uint16_t>((high << 8) | low);
    return true;
}

bool CZebSMBUS::SingleBlockWrite(std::uint8_t command, const std::uint8_t* buffer,
                                 std::uint8_t address, std::uint8_t count)
{
    SemaphoreScope semaphore(*this);
    Transaction transaction = Of(kBlock, static_cast<std::uint8_t>(address & 0xFE), command);
    transaction.data0 = count;
    transaction.blockOut = buffer;
    transaction.blockCount = count;
    return semaphore.Held() && Run(transaction);
}

bool CZebSMBUS::SingleBlockRead(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                                std::uint8_t count)
{
    SemaphoreScope semaphore(*this);
    Transaction transaction = Of(kBlock, static_cast<std::uint8_t>(address | 1), command);
    transaction.data0 = count;
    if (!semaphore.Held() || !Run(transaction)) {
        return false;
    }
    In(kData0);
    for (std::uint8_t i = 0; i < count; ++i) {
        buffer[i] = In(kBlockData);
    }
    return true;
}

bool CZebSMBUS::BlockWriteChunk(std::uint8_t command, const std::uint8_t* buffer,
                                std::uint8_t address, std::uint8_t n)
{
    if (n > kChunk) {
        return false;
    }
    Transaction transaction = Of(kBlock, static_cast<std::uint8_t>(address & 0xFE), command);
    transaction.data0 = n;
    transaction.blockOut = buffer;
    transaction.blockCount = n;
    return Run(transaction);
}

bool CZebSMBUS::BlockReadChunk(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                               std::uint8_t n, std::uint8_t* reported)
{
    if (n > kChunk) {
        return false;
    }
    SemaphoreScope semaphore(*this);
    Transaction transaction = Of(kBlock, static_cast<std::uint8_t>(address | 1), command);
    transaction.data0 = n;
    if (!semaphore.Held() || !Run(transaction)) {
        return false;
    }
    *reported = std::min(In(kData0), n);
    for (std::uint8_t i = 0; i < n; ++i) {
        buffer[i] = In(kBlockData);
    }
    return true;
}

bool CZebSMBUS::BlockWrite(std::uint8_t command, const std::uint8_t* buffer, std::uint8_t address,
                           std::uint8_t count)
{
    BusyScope busy(m_bBusy);
    if (!busy.Held()) {
        return false;
    }
    SemaphoreScope semaphore(*this);
    if (!semaphore.Held()) {
        return false;
    }
    bool result = true;
    while (count > 0) {
        const std::uint8_t n = std::min(count, kChunk);
        result = BlockWriteChunk(command, buffer, address, n);
        command = static_cast<std::uint8_t>(command + n);
        buffer += n;
        count = static_cast<std::uint8_t>(count - n);
    }
    return result;
}

bool CZebSMBUS::BlockRead(std::uint8_t command, std::uint8_t* buffer, std::uint8_t address,
                          std::uint8_t count)
{
    BusyScope busy(m_bBusy);
    if (!busy.Held()) {
        return false;
    }
    bool result = false;
    std::uint32_t remaining = count;
    for (std::uint32_t chunk = 0; chunk <= count; ++chunk) {
        std::uint8_t reported = 0;
        result = BlockReadChunk(
            command, buffer, address,
            static_cast<std::uint8_t>(std::min<std::uint32_t>(remaining, kChunk)), &reported);
        if (!result || reported > remaining) {
            break;
        }
        command = static_cast<std::uint8_t>(command + reported);
        buffer += reported;
        remaining -= reported;
        if (remaining == 0) {
            break;
        }
    }
    return result;
}

bool CZebSMBUS::SetHostMode(std::uint8_t mode)
{
    if (!m_bRev39 || (mode != 2 && mode != 3)) {
        return false;
    }
    std::uint8_t value = 0;
    ReadPCIConfig8(0, m_DevFn, kHostModeRegister, &value);
    value = static_cast<std::uint8_t>((value & 0x3F) | (mode == 2 ? 0x40 : 0x80));
    WritePCIConfig8(0, m_DevFn, kHostModeRegister, value);
    return true;
}

bool CZebSMBUS::SetTiming(std::uint8_t value)
{
    Out(kTiming, value);
    return true;
}

bool CZebSMBUS::GetTiming(std::uint8_t* value)
{
    *value = In(kTiming);
    return true;
}
