#include "pravik/families/tamsel/tamsel_i2c_control.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/platform/clock.h"

namespace {

// GENERIC engine registers.
constexpr std::uint32_t kGenericControl = 6196;
constexpr std::uint32_t kGenericRequest = 6197;
constexpr std::uint32_t kGenericStatus = 6198;
constexpr std::uint32_t kGenericSpeed = 6199;
constexpr std::uint32_t kGenericSetup = 6200;
constexpr std::uint32_t kGenericTransaction = 6201;
constexpr std::uint32_t kGenericFifo = 6202;
constexpr std::uint32_t kPinSelect = 6203;

constexpr std::uint32_t kGenericGo = 0x1;
constexpr std::uint32_t kGenericReset = 0x2;
constexpr std::uint32_t kGenericRequestBit = 0x2;
constexpr std::uint32_t kGenericSetupValue = 0x32000100;
constexpr std::uint32_t kGenericDone = 1u << 4;
constexpr std::uint32_t kGenericEngineTimeout = 1u << 6;
constexpr std::uint32_t kGenericNakWaiting = 1u << 9;
constexpr std::uint32_t kGenericNak = 1u << 10;
constexpr std::uint32_t kGenericFifoSize = 16;
constexpr std::uint32_t kGenericMoreToRead = 1u << 9;
constexpr std::uint32_t kGenericAlways = 0x100;
constexpr std::uint32_t kSoftwareTimeoutTicks = 100;
constexpr std::uint32_t kProcessClocksPerSecond = 1000;
constexpr std::uint32_t kTransmitDelayMicroseconds = 250;

// DC engine registers (line 4).
constexpr std::uint32_t kDCLineConfigs[] = {6412, 6416, 6420, 6424, 6428, 6432, 6454};
constexpr std::uint32_t kDCControl = 6169;
constexpr std::uint32_t kDCSetup = 6170;
constexpr std::uint32_t kDCConfig = 6171;
constexpr std::uint32_t kDCStatus = 6172;
constexpr std::uint32_t kDCSpeed = 6185;
constexpr std::uint32_t kDCLineSetup = 6186;
constexpr std::uint32_t kDCTransaction = 6191;
constexpr std::uint32_t kDCFifo = 6195;

constexpr std::uint32_t kDCLineConfigBits = 0x101;
constexpr std::uint32_t kDCGo = 0x1;
constexpr std::uint32_t kDCLineField = 0x700;
constexpr unsigned kDCLineShift = 8;
constexpr std::uint32_t kDCStartField = 0x300000;
constexpr std::uint32_t kDCTransmitSetupClear = 0x32;
constexpr std::uint32_t kDCTransmitSetupSet = 0x1101;
constexpr std::uint32_t kDCReceiveSetup = 0x1101;
constexpr std::uint32_t kDCConfigBits = 0x12222222;
constexpr std::uint32_t kDCDone = 1u << 2;
constexpr std::uint32_t kDCTimeout = 1u << 5;
constexpr std::uint32_t kDCNak = 1u << 12;
constexpr std::uint32_t kDCPollLimit = 5000;
constexpr std::uint32_t kDCReceiveLimit = 144;
constexpr std::uint32_t kDCReadFromPositionOne = 0x80010001;

// Transaction register fields common to both engines.
constexpr std::uint32_t kTransactionRead = 0x1;
constexpr std::uint32_t kTransactionStart = 1u << 12;
constexpr std::uint32_t kTransactionStop = 1u << 13;
constexpr unsigned kTransactionCountShift = 16;
constexpr std::uint32_t kFifoSequence = 0x80000000;
constexpr std::uint32_t kFifoReading = 0x1;
constexpr unsigned kFifoPositionShift = 16;
constexpr unsigned kFifoByteShift = 8;

constexpr std::uint32_t kClockMultiplierRegister = 315;
constexpr std::uint32_t kClockMultiplierBit = 1u << 16;
constexpr std::uint32_t kInitialClock = 50;
constexpr unsigned kPrescaleShift = 16;
constexpr std::uint32_t kSpeedKeptBits = 0xFFFF;

constexpr std::uint32_t kDCLine = 4;
constexpr std::uint32_t kMaxWriteCount = 32767;
constexpr std::uint32_t kMaxReadCount = 65535;

// OEM information table: master data table entry 19; its records from byte 4 on.
constexpr std::uint32_t kOEMInfoEntryOffset = 0x26;
constexpr std::uint32_t kOEMInfoRecordsOffset = 4;
constexpr std::uint8_t kRecordHardwareCapable = 0x80;
constexpr unsigned kRecordEngineShift = 4;
constexpr std::uint8_t kRecordEngineMask = 0x7;
constexpr std::uint8_t kRecordLineMuxMask = 0xF;
constexpr std::uint8_t kOEMMappedEngine = 1;

// Pin pairs of the lines, (first pin << 8) | second pin.
struct LinePins {
    std::uint32_t line;
    std::uint32_t pins;
};
constexpr LinePins kLinePins[] = {
    {1, 0x0001}, {2, 0x0203}, {3, 0x0405}, {4, 0x4142},
    {5, 0x4849}, {6, 0x4A4B}, {8, 0x2829}, {9, 0x4C4D},
};

const LinePins* PinsOf(std::uint32_t line)
{
    const auto found = std::find_if(std::begin(kLinePins), std::end(kLinePins),
                                    [line](const LinePins& entry) { return entry.line == line; });
    return found == std::end(kLinePins) ? nullptr : found;
}

bool Contains(const std::vector<std::uint32_t>& lines, std::uint32_t line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool StartsTransaction(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2COpenTransaction;
}

std::ostream& Debug()
{
    return CToolLog::Instance()->Debug;
}

// "(bus,devfn)" in front of a log text that names the device.
std::ostream& AtDevice(std::ostream& stream, CGraphicsDevice* device)
{
    return stream << "(" << std::dec << unsigned{device->GetBusNumber()} << ","
                  << unsigned{device->GetDevFn()} << ")";
}

// START unless the mode only closes, STOP unless it leaves the transaction open.
std::uint32_t DCTransferBits(I2CTransferMode mode)
{
    std::uint32_t bits = 0;
    if ((mode & kI2CClosingTransaction) == 0) {
        bits |= kTransactionStart;
    }
    if ((mode & kI2COpenTransaction) == 0) {
        bits |= kTransactionStop;
    }
    return bits;
}

void LogBytes(std::ostream& stream, const std::uint8_t* bytes, std::uint32_t count)
{
    stream << std::hex;
    for (std::uint32_t i = 0; i < count; ++i) {
        stream << " 0x" << unsigned{bytes[i]};
    }
    stream << std::dec;
}

}  // namespace

CTamselI2CControl::CTamselI2CControl(CGraphicsDevice* device,
                                     const std::vector<std::uint32_t>& lines,
                                     const std::vector<std::uint32_t>& allLines)
    : CI2CControl(device, &lines, nullptr)
{
    if (device->GetReferenceClock() == 0) {
        throw std::runtime_error("CTamselI2CControl() - Valid reference clock not available!");
    }
    m_ReferenceFrequency = device->GetReferenceClock() * 10000.0;
    m_nDCPollLimit = kDCPollLimit;
    m_vI2CLines.clear();
    m_vOEMI2CLines.clear();
    m_vAllI2CLines.clear();

    AtDevice(Debug(), device) << "CTamselI2CControl::CTamselI2CControl()"
                              << ", pI2Clines size = " << lines.size()
                              << ", pAllI2Clines size = " << allLines.size() << std::endl;
    Debug() << std::dec << "XTAL speed = " << m_ReferenceFrequency << std::endl;
    for (const std::uint32_t line : lines) {
        TestDDCLine(line);
        AtDevice(Debug(), device) << " I2C line supported = " << line << std::endl;
        m_vI2CLines.push_back(line);
    }
    Debug() << std::dec << "m_vI2CLines size = " << m_vI2CLines.size() << std::endl;
    m_vAllI2CLines = allLines;
    Debug() << std::dec << "m_vAllI2CLines size = " << m_vAllI2CLines.size() << std::endl;

    m_nLine = m_vI2CLines.empty() ? 1 : m_vI2CLines.front();
    if (m_nLine == kDCLine) {
        SetEngineClock(kDCSpeed, kInitialClock, "DC_I2C_SetClock");
    } else {
        SetEngineClock(kGenericSpeed, kInitialClock, "GENERIC_I2C_SetClock");
    }
    GetI2CClock();
    m_bLineSelected = false;
    m_nSavedPinSelect = Reg(kPinSelect);
    InitGenericEngine();
    ReadOEMI2CLines();
    Debug() << std::dec << "m_vOEMI2CLines size = " << m_vOEMI2CLines.size() << std::endl;
}

CTamselI2CControl::~CTamselI2CControl()
{
    AtDevice(Debug(), m_pDevice) << " Total No of I2C reads (bytes) = " << m_nBytesRead
                                 << std::endl;
    AtDevice(Debug(), m_pDevice) << " Total No of I2C writes (bytes) = " << m_nBytesWritten
                                 << std::endl;
    SetReg(kPinSelect, m_nSavedPinSelect);
}

void CTamselI2CControl::InitGenericEngine()
{
    SetEngineClock(kGenericSpeed, kInitialClock, "GENERIC_I2C_SetClock");
    SetBits(kGenericControl, kGenericReset);
    ClearBits(kGenericControl, kGenericReset);
    SetBits(kGenericRequest, kGenericRequestBit);
    SetReg(kGenericSetup, kGenericSetupValue);
}

// The board maker's lines from the OEM information table of the video BIOS. The table's
// place and size come from the image, so both are checked against it.
void CTamselI2CControl::ReadOEMI2CLines()
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    const std::uint32_t imageSize = m_pDevice->GetROMSize();
    if (image == nullptr) {
        return;
    }
    const std::uint8_t* list = VANTABIOS_GetMasterDataTableList(image, imageSize);
    if (list == nullptr ||
        !vbios::Inside(imageSize, static_cast<std::uint32_t>(list - image) + kOEMInfoEntryOffset,
                       2)) {
        return;
    }
    const std::uint32_t table = vbios::Word(list + kOEMInfoEntryOffset);
    if (table == 0) {
        return;
    }
    if (!vbios::Inside(imageSize, table, kOEMInfoRecordsOffset)) {
        CToolLog::Instance()->Error
            << "CTamselI2CControl::CTamselI2CControl() - OEM I2C table at 0x" << std::hex << table
            << std::dec << " lies outside the image" << std::endl;
        return;
    }
    const std::uint32_t size = vbios::Word(image + table);
    Debug() << std::dec << "OEM_INFO_PTR.Size = " << size << std::endl;
    if (size < kOEMInfoRecordsOffset || !vbios::Inside(imageSize, table, size)) {
        CToolLog::Instance()->Error
            << std::dec << "CTamselI2CControl::CTamselI2CControl() - OEM I2C table size " << size
            << " does not fit the image" << std::endl;
        return;
    }
    Debug() << std::dec << "OEM_INFO_PTR.Entries = " << size - kOEMInfoRecordsOffset << std::endl;
    for (std::uint32_t i = kOEMInfoRecordsOffset; i < size; ++i) {
        AddOEMI2CRecord(image[table + i]);
    }
}

void CTamselI2CControl::AddOEMI2CRecord(std::uint8_t record)
{
    const bool capable = (record & kRecordHardwareCapable) != 0;
    const unsigned engine = (record >> kRecordEngineShift) & kRecordEngineMask;
    const unsigned mux = record & kRecordLineMuxMask;
    Debug() << std::dec << "OEM_INFO_PTR.HW_Capable = " << unsigned{capable} << std::endl;
    Debug() << "OEM_INFO_PTR.HW_EngineID = " << engine << std::endl;
    Debug() << "OEM_INFO_PTR.I2C_LineMux = " << mux << std::endl;
    if (!capable || engine != kOEMMappedEngine) {
        return;
    }
    if (mux == 4 || mux == 6) {
        m_vOEMI2CLines.push_back(8);
    } else if (mux == 7) {
        m_vOEMI2CLines.push_back(9);
    } else {
        m_vOEMI2CLines.push_back(mux + 1);
    }
}

bool CTamselI2CControl::TestDDCLine(std::uint32_t line)
{
    Debug() << std::dec << "CTamselI2CControl::TestDDCLine() DDC line = " << line << std::endl;
    return true;
}

bool CTamselI2CControl::SetDDCLine(std::uint32_t line)
{
    return SelectLine(m_vI2CLines, line, true);
}

bool CTamselI2CControl::SetLine_Debug(std::uint32_t line)
{
    return SelectLine(m_vAllI2CLines, line, false);
}

// Every refusal leaves no line selected, so that a caller that goes on regardless cannot
// reach the line selected before.
bool CTamselI2CControl::SelectLine(const std::vector<std::uint32_t>& lines, std::uint32_t line,
                                   bool checkBlacklist)
{
    m_bLineSelected = false;
    if (!Contains(lines, line)) {
        return false;
    }
    if (checkBlacklist && m_Blacklist.count(static_cast<std::int32_t>(line)) != 0) {
        Debug() << std::dec << "CTamselI2CControl::SetDDCLine - line = " << line
                << " blacklisted. I2C will not use this line" << std::endl;
        return false;
    }
    const LinePins* pins = PinsOf(line);
    if (pins == nullptr) {
        CToolLog::Instance()->Error << std::dec << "CTamselI2CControl::SetDDCLine - line = " << line
                                    << " has no pins" << std::endl;
        return false;
    }
    m_bLineSelected = true;
    m_nLine = line;
    SetReg(kPinSelect, pins->pins);
    return true;
}

bool CTamselI2CControl::ResetEngine()
{
    return true;
}

bool CTamselI2CControl::FreeBus(I2CResult* result)
{
    *result = m_bLineSelected ? 0 : kI2CResultNoLine;
    return m_bLineSelected;
}

bool CTamselI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                                I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = WriteI2CData(data, count, mode);
    if (count >= 1 && count <= kMaxWriteCount) {
        LogBytes(Debug(), data, count);
        Debug() << std::endl;
    }
    BlacklistOnTimeout(*result, "write");
    return *result == 0;
}

bool CTamselI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                                I2CTransferMode mode, I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = ReadI2CData(address, buffer, count, mode);
    BlacklistOnTimeout(*result, "read");
    return *result == 0;
}

void CTamselI2CControl::BlacklistOnTimeout(I2CResult status, const char* operation)
{
    if ((status & kI2CResultSoftwareTimeout) == 0) {
        return;
    }
    CToolLog::Instance()->Warning << std::dec << "I2C SW TIMEOUT occurred on " << operation
                                  << " operation, on line = " << m_nLine
                                  << ", removing it from the list" << std::endl;
    m_Blacklist[static_cast<std::int32_t>(m_nLine)] = true;
    m_bLineSelected = false;
}

I2CResult CTamselI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                          I2CTransferMode mode)
{
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    if (count < 1 || count > kMaxWriteCount) {
        CToolLog::Instance()->Warning << std::dec
                                      << "CTamselI2CControl::WriteI2CData() - byte count " << count
                                      << " refused (1 to " << kMaxWriteCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const I2CResult status = m_nLine == kDCLine
                                 ? DCTransmit(data, count, mode)
                                 : GenericTransmit(data[0], data + 1, count - 1, mode);
    LogTransferError(status);
    m_nBytesWritten += count;
    return status;
}

I2CResult CTamselI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                         std::uint32_t count, I2CTransferMode mode)
{
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    if (count > kMaxReadCount) {
        CToolLog::Instance()->Warning << std::dec
                                      << "CTamselI2CControl::ReadI2CData() - byte count " << count
                                      << " refused (0 to " << kMaxReadCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const auto addressByte = static_cast<std::uint8_t>(address);
    const I2CResult status = m_nLine == kDCLine ? DCReceive(addressByte, buffer, count, mode)
                                                : GenericReceive(addressByte, buffer, count, mode);
    LogTransferError(status);
    m_nBytesRead += count;
    return status;
}

void CTamselI2CControl::LogTransferError(I2CResult status)
{
    if (status == 0) {
        return;
    }
    std::ostream& warning = CToolLog::Instance()->Warning;
    warning << "CTamselI2CControl::WriteI2CData() - I2C error occurred : ";
    if ((status & kI2CResultNak) != 0) {
        warning << "I2C_NAK ";
    }
    if ((status & kI2CResultTimeout) != 0) {
        warning << "I2C_TIMEOUT ";
    }
    if ((status & kI2CResultSoftwareTimeout) != 0) {
        warning << "I2C_SW_TIMEOUT ";
    }
    warning << std::endl;
}

I2CResult CTamselI2CControl::GenericTransmit(std::uint8_t address, const std::uint8_t* data,
                                             std::uint32_t count, I2CTransferMode mode)
{
    m_pDevice->MicroSecondDelay(kTransmitDelayMicroseconds);
    std::ostream& debug = Debug();
    debug << "CTamselI2CControl::GENERIC_I2C_Transmit(), address = 0x" << std::hex
          << unsigned{address} << std::dec << ", bytes = " << count << ", data : ";
    LogBytes(debug, data, count);
    debug << std::endl;

    SetBits(kGenericRequest, kGenericRequestBit);
    std::uint32_t remaining = count + 1;
    std::uint32_t sent = 0;
    bool first = true;
    I2CResult status = 0;
    while (remaining != 0) {
        const std::uint32_t n = std::min(remaining, kGenericFifoSize);
        bool start = false;
        if (first) {
            SetReg(kGenericFifo, kFifoSequence | (std::uint32_t{address} << kFifoByteShift));
            GenericFifoWrite(1, data, static_cast<std::int32_t>(n - 1));
            sent = n - 1;
            start = StartsTransaction(mode);
        } else {
            GenericFifoWrite(0, data + sent, static_cast<std::int32_t>(n));
            sent += n;
        }
        std::uint32_t transaction =
            (start ? kTransactionStart : 0) | kGenericAlways | ((n - 1) << kTransactionCountShift);
        if (n == remaining && mode != kI2COpenTransaction) {
            transaction |= kTransactionStop;
        }
        SetReg(kGenericTransaction, transaction);
        SetBits(kGenericControl, kGenericGo);
        const GenericWait wait = WaitForGenericTransaction(false);
        status |= wait.status;
        const bool engineTimeout = (wait.value & kGenericEngineTimeout) != 0;
        if (engineTimeout) {
            status |= kI2CResultTimeout;
        }
        if ((wait.value & kGenericNak) != 0) {
            status |= kI2CResultNak;
        }
        remaining -= n;
        first = false;
        if (engineTimeout) {
            debug
                << "CTamselI2CControl::GENERIC_I2C_Transmit - TIMEOUT ERROR !!! (clocks_per_sec = "
                << std::dec << kProcessClocksPerSecond << ")" << std::endl;
            return status;
        }
    }
    return status;
}

I2CResult CTamselI2CControl::GenericReceive(std::uint8_t address, std::uint8_t* buffer,
                                            std::uint32_t count, I2CTransferMode mode)
{
    SetBits(kGenericRequest, kGenericRequestBit);
    SetReg(kGenericFifo, kFifoSequence | (std::uint32_t{address} << kFifoByteShift));
    std::uint32_t received = 0;
    std::uint32_t remaining = count;
    bool first = true;
    I2CResult status = 0;
    while (remaining != 0) {
        const std::uint32_t n = std::min(first ? remaining + 1 : remaining, kGenericFifoSize);
        const std::uint32_t dataBytes = first ? n - 1 : n;
        std::uint32_t transaction = (first && StartsTransaction(mode) ? kTransactionStart : 0) |
                                    kGenericAlways | kTransactionRead |
                                    ((n - 1) << kTransactionCountShift);
        if (dataBytes < remaining) {
            transaction |= kGenericMoreToRead;
        } else if (mode == kI2CWholeTransaction || mode == kI2CClosingTransaction) {
            transaction |= kTransactionStop;
        }
        SetReg(kGenericTransaction, transaction);
        SetBits(kGenericControl, kGenericGo);
        const GenericWait wait = WaitForGenericTransaction(true);
        status |= wait.status;
        // An engine time-out ends the read as it ends a write; the FIFO holds nothing then.
        if ((wait.value & kGenericEngineTimeout) != 0) {
            status |= kI2CResultTimeout;
        }
        if ((status & kI2CResultSoftwareTimeout) != 0 ||
            (wait.value & kGenericEngineTimeout) != 0) {
            Debug()
                << "CTamselI2CControl::GENERIC_I2C_Received - TIMEOUT ERROR !!! (clocks_per_sec = "
                << std::dec << kProcessClocksPerSecond << ")" << std::endl;
            break;
        }
        if ((wait.value & kGenericNak) != 0) {
            status |= kI2CResultNak;
        }
        if ((wait.value & kGenericDone) != 0) {
            SetBits(kGenericRequest, kGenericRequestBit);
        }
        GenericFifoRead(first ? 1 : 0, buffer + received, static_cast<std::int32_t>(dataBytes));
        received += dataBytes;
        remaining -= dataBytes;
        first = false;
    }
    std::ostream& debug = Debug();
    debug << "CTamselI2CControl::GENERIC_I2C_Receive(), address = 0x" << std::hex
          << unsigned{address} << std::dec << ", bytes = " << received << ", data : ";
    LogBytes(debug, buffer, received);
    debug << std::endl;
    return status;
}

// Polls the status register until done, the software time limit (100 ticks of the process
// clock from the go bit), an engine time-out or (on a write) a NAK.
CTamselI2CControl::GenericWait CTamselI2CControl::WaitForGenericTransaction(bool receive)
{
    const std::uint32_t begin = pravik::platform::TickCount();
    GenericWait wait{0, Reg(kGenericStatus)};
    while ((wait.value & kGenericDone) == 0) {
        if (pravik::platform::TickCount() - begin > kSoftwareTimeoutTicks ||
            (wait.value & kGenericEngineTimeout) != 0) {
            wait.status |= kI2CResultSoftwareTimeout;
            break;
        }
        if ((wait.value & kGenericNakWaiting) != 0) {
            wait.status |= kI2CResultNak;
            if (!receive) {
                break;
            }
        }
        wait.value = Reg(kGenericStatus);
    }
    return wait;
}

std::int32_t CTamselI2CControl::GenericFifoWrite(std::uint32_t start, const std::uint8_t* bytes,
                                                 std::int32_t count)
{
    if (count < 0 || start + static_cast<std::uint32_t>(count) > kGenericFifoSize) {
        return -1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t byte = std::uint32_t{bytes[i]} << kFifoByteShift;
        SetReg(kGenericFifo, i == 0 ? kFifoSequence | (start << kFifoPositionShift) | byte : byte);
    }
    return count;
}

std::int32_t CTamselI2CControl::GenericFifoRead(std::uint32_t start, std::uint8_t* buffer,
                                                std::int32_t count)
{
    if (count < 0 || start + static_cast<std::uint32_t>(count) > kGenericFifoSize) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    SetReg(kGenericFifo, kFifoSequence | kFifoReading | (start << kFifoPositionShift));
    for (std::int32_t i = 0; i < count; ++i) {
        buffer[i] = static_cast<std::uint8_t>(Reg(kGenericFifo) >> kFifoByteShift);
    }
    return count;
}

// Steps shared by both directions: the line configurations, the setup, the configuration
// bits, the line number, and the start-condition field.
void CTamselI2CControl::PrepareDCTransaction(bool receive)
{
    for (const std::uint32_t reg : kDCLineConfigs) {
        ClearBits(reg, kDCLineConfigBits);
    }
    if (receive) {
        SetReg(kDCSetup, kDCReceiveSetup);
    } else {
        SetReg(kDCSetup, (Reg(kDCSetup) & ~kDCTransmitSetupClear) | kDCTransmitSetupSet);
    }
    SetBits(kDCConfig, kDCConfigBits);
    SetReg(kDCControl,
           (Reg(kDCControl) & ~kDCLineField) | ((m_nLine << kDCLineShift) & kDCLineField));
    if (receive) {
        SetReg(kDCLineSetup, (Reg(kDCLineSetup) & 0x00FF00FFu) | 0x28000000u);
    } else {
        SetReg(kDCLineSetup, (Reg(kDCLineSetup) & 0xFFu) | 0x28010000u);
    }
    ClearBits(kDCControl, kDCStartField);
}

I2CResult CTamselI2CControl::DCTransmit(const std::uint8_t* bytes, std::uint32_t count,
                                        I2CTransferMode mode)
{
    PrepareDCTransaction(false);
    SetReg(kDCTransaction,
           (((count - 1) & 0xFFu) << kTransactionCountShift) | DCTransferBits(mode));
    SetReg(kDCFifo, kFifoSequence | (std::uint32_t{bytes[0]} << kFifoByteShift));
    for (std::uint32_t i = 1; i < count; ++i) {
        SetReg(kDCFifo, std::uint32_t{bytes[i]} << kFifoByteShift);
    }
    return RunDCTransaction();
}

I2CResult CTamselI2CControl::DCReceive(std::uint8_t address, std::uint8_t* buffer,
                                       std::uint32_t count, I2CTransferMode mode)
{
    PrepareDCTransaction(true);
    SetReg(kDCTransaction,
           ((count & 0xFFu) << kTransactionCountShift) | kTransactionRead | DCTransferBits(mode));
    SetReg(kDCFifo, kFifoSequence | (std::uint32_t{address} << kFifoByteShift));
    const I2CResult status = RunDCTransaction();
    SetReg(kDCFifo, kDCReadFromPositionOne);
    const std::uint32_t bytes = std::min(count, kDCReceiveLimit);
    for (std::uint32_t i = 0; i < bytes; ++i) {
        buffer[i] = (status & kI2CResultNak) != 0
                        ? 0xFF
                        : static_cast<std::uint8_t>(Reg(kDCFifo) >> kFifoByteShift);
    }
    return status;
}

// Go, then poll done at most the poll limit more times; the status bits come from two
// further reads.
I2CResult CTamselI2CControl::RunDCTransaction()
{
    SetBits(kDCControl, kDCGo);
    I2CResult status = 0;
    std::uint32_t polls = 0;
    while ((Reg(kDCStatus) & kDCDone) == 0) {
        if (polls++ == m_nDCPollLimit) {
            status = kI2CResultSoftwareTimeout;
            break;
        }
    }
    if ((Reg(kDCStatus) & kDCNak) != 0) {
        status |= kI2CResultNak;
    }
    if ((Reg(kDCStatus) & kDCTimeout) != 0) {
        status |= kI2CResultTimeout;
    }
    return status;
}

std::uint32_t CTamselI2CControl::SetI2CClock(std::uint32_t clock)
{
    if (clock == 0) {
        CToolLog::Instance()->Error << "CTamselI2CControl::SetI2CClock - clock of 0 kHz refused"
                                    << std::endl;
        return GetI2CClock();
    }
    if (m_nLine == kDCLine) {
        SetEngineClock(kDCSpeed, clock, "DC_I2C_SetClock");
    } else {
        SetEngineClock(kGenericSpeed, clock, "GENERIC_I2C_SetClock");
    }
    return GetI2CClock();
}

std::uint32_t CTamselI2CControl::GetI2CClock()
{
    return ReadEngineClock(m_nLine == kDCLine ? kDCSpeed : kGenericSpeed);
}

double CTamselI2CControl::ClockMultiplier()
{
    return (Reg(kClockMultiplierRegister) & kClockMultiplierBit) != 0 ? 2.0 : 1.0;
}

void CTamselI2CControl::SetEngineClock(std::uint32_t speedRegister, std::uint32_t clock,
                                       const char* name)
{
    const auto prescale = static_cast<std::uint32_t>(ClockMultiplier() * m_ReferenceFrequency /
                                                     (4.0 * clock * 1000.0));
    Debug() << "CTamselI2CControl::" << name << " - Prescale = 0x" << std::hex << prescale
            << std::dec << std::endl;
    SetReg(speedRegister,
           ((prescale & 0xFFFFu) << kPrescaleShift) | (Reg(speedRegister) & kSpeedKeptBits));
}

std::uint32_t CTamselI2CControl::ReadEngineClock(std::uint32_t speedRegister)
{
    std::uint32_t prescale = Reg(speedRegister) >> kPrescaleShift;
    if (prescale == 0) {
        prescale = 1;
    }
    const auto rate = static_cast<std::uint64_t>(
        std::floor(ClockMultiplier() * m_ReferenceFrequency / prescale + 0.5));
    return static_cast<std::uint32_t>((rate >> 2) / 1000);
}

std::uint32_t CTamselI2CControl::Reg(std::uint32_t index)
{
    return m_pDevice->MMRegRead32(index);
}

void CTamselI2CControl::SetReg(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(index, value);
}

void CTamselI2CControl::SetBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) | bits);
}

void CTamselI2CControl::ClearBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) & ~bits);
}
