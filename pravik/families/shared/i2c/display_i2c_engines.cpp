#include "pravik/families/shared/i2c/display_i2c_engines.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/platform/clock.h"

namespace {

constexpr std::uint32_t kGenericGo = 0x1;
constexpr std::uint32_t kGenericReset = 0x2;
constexpr std::uint32_t kGenericRequestBit = 0x2;
constexpr std::uint32_t kGenericSetupValue = 0x32000100;
constexpr std::uint32_t kGenericDone = 1u << 4;
constexpr std::uint32_t kGenericEngineTimeout = 1u << 6;
constexpr std::uint32_t kGenericNakWaiting = 1u << 9;
constexpr std::uint32_t kGenericNak = 1u << 10;
constexpr std::uint32_t kGenericBufferSize = 16;
constexpr std::uint32_t kGenericMoreToRead = 1u << 9;
constexpr std::uint32_t kGenericAlways = 0x100;
constexpr std::uint32_t kChunkTicks = 100;
constexpr std::uint32_t kClocksPerSecond = 1000;

constexpr std::uint32_t kPadBits = 0x101;
constexpr std::uint32_t kDCGo = 0x1;
constexpr std::uint32_t kDCLineField = 0x700;
constexpr unsigned kDCLineShift = 8;
constexpr std::uint32_t kDCCountField = 0x300000;
constexpr std::uint32_t kDCTransmitSetupClear = 0x32;
constexpr std::uint32_t kDCSetupValue = 0x1101;
constexpr std::uint32_t kDCDone = 1u << 2;
constexpr std::uint32_t kDCTimeout = 1u << 5;
constexpr std::uint32_t kDCNak = 1u << 12;
constexpr std::uint32_t kDCReceiveLimit = 144;
constexpr std::uint32_t kDCReadFromIndexOne = 0x80010001;

// Transaction and data register fields common to both engines.
constexpr std::uint32_t kTransactionRead = 0x1;
constexpr std::uint32_t kTransactionStart = 1u << 12;
constexpr std::uint32_t kTransactionStop = 1u << 13;
constexpr unsigned kTransactionCountShift = 16;
constexpr std::uint32_t kDataSetIndex = 0x80000000;
constexpr std::uint32_t kDataReading = 0x1;
constexpr unsigned kDataIndexShift = 16;
constexpr unsigned kDataByteShift = 8;

constexpr std::uint32_t kClockMultiplierBit = 1u << 16;
constexpr unsigned kPrescaleShift = 16;
constexpr std::uint32_t kSpeedKeptBits = 0xFFFF;

// OEM I2C table: master data table entry 19; one byte per entry from byte 4 on.
constexpr std::uint32_t kOEMInfoEntryOffset = 0x26;
constexpr std::uint32_t kOEMInfoEntriesOffset = 4;
constexpr std::uint8_t kEntryHardwareCapable = 0x80;
constexpr unsigned kEntryEngineShift = 4;
constexpr std::uint8_t kEntryEngineMask = 0x7;
constexpr std::uint8_t kEntryLineMuxMask = 0xF;
constexpr std::uint8_t kOEMMappedEngine = 1;

// Pad pairs of the lines, (first pad << 8) | second pad in the pin-select register's layout.
struct LinePads {
    std::uint32_t line;
    std::uint32_t pads;
};
constexpr LinePads kLinePads[] = {
    {1, 0x0001}, {2, 0x0203}, {3, 0x0405}, {4, 0x4142},
    {5, 0x4849}, {6, 0x4A4B}, {8, 0x2829}, {9, 0x4C4D},
};

bool StartsTransaction(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2COpenTransaction;
}

bool StopsTransaction(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2CClosingTransaction;
}

// START unless the mode only closes, STOP unless it leaves the transaction open.
std::uint32_t DCTransferBits(I2CTransferMode mode)
{
    return ((mode & kI2CClosingTransaction) == 0 ? kTransactionStart : 0) |
           ((mode & kI2COpenTransaction) == 0 ? kTransactionStop : 0);
}

void LogData(std::ostream& stream, const std::uint8_t* bytes, std::uint32_t count)
{
    stream << std::hex;
    for (std::uint32_t i = 0; i < count; ++i) {
        stream << " 0x" << unsigned{bytes[i]};
    }
    stream << std::dec << std::endl;
}

}  // namespace

CDisplayI2CEngines::CDisplayI2CEngines(CGraphicsDevice* device,
                                       const std::vector<std::uint32_t>* lines,
                                       const Layout& layout)
    : CI2CControl(device, lines, nullptr),
      m_Layout(layout),
      m_ReferenceFrequency(device->GetReferenceClock() * 10000.0)
{
}

std::ostream& CDisplayI2CEngines::AtDevice()
{
    return Debug() << "(" << std::dec << unsigned{m_pDevice->GetBusNumber()} << ","
                   << unsigned{m_pDevice->GetDevFn()} << ")";
}

void CDisplayI2CEngines::StartEngines()
{
    if (m_nLine == kDCLine) {
        SetEngineClock(m_Layout.dcSpeed, kInitialClock, "DC_I2C_SetClock");
    } else {
        SetEngineClock(m_Layout.genericSpeed, kInitialClock, "GENERIC_I2C_SetClock");
    }
    GetI2CClock();
    m_bLineSelected = false;
    m_nSavedPinSelect = Reg(m_Layout.pinSelect);
    if (!m_Layout.laterEngine) {
        Debug() << "m_orgGENERIC_I2C_PIN_SELECT = 0x" << std::hex << m_nSavedPinSelect << std::dec
                << std::endl;
    }
    SetEngineClock(m_Layout.genericSpeed, kInitialClock, "GENERIC_I2C_SetClock");
    SetBits(m_Layout.genericControl, kGenericReset);
    ClearBits(m_Layout.genericControl, kGenericReset);
    SetBits(m_Layout.genericRequest, kGenericRequestBit);
    SetReg(m_Layout.genericSetup, kGenericSetupValue);
}

void CDisplayI2CEngines::ReadOEMI2CLines()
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
    auto error = Error();
    if (!vbios::Inside(imageSize, table, kOEMInfoEntriesOffset)) {
        error << m_Layout.className << "::" << m_Layout.className << "() - OEM I2C table at 0x"
              << std::hex << table << std::dec << " lies outside the image" << std::endl;
        return;
    }
    const std::uint32_t size = vbios::Word(image + table);
    Debug() << std::dec << "OEM_INFO_PTR.Size = " << size << std::endl;
    if (size < kOEMInfoEntriesOffset || !vbios::Inside(imageSize, table, size)) {
        error << std::dec << m_Layout.className << "::" << m_Layout.className
              << "() - OEM I2C table size " << size << " does not fit the image" << std::endl;
        return;
    }
    Debug() << std::dec << "OEM_INFO_PTR.Entries = " << size - kOEMInfoEntriesOffset << std::endl;
    for (std::uint32_t i = kOEMInfoEntriesOffset; i < size; ++i) {
        AddOEMI2CRecord(image[table + i]);
    }
}

// Entries of engines other than 1 name no line of these engines and add none.
void CDisplayI2CEngines::AddOEMI2CRecord(std::uint8_t record)
{
    const bool capable = (record & kEntryHardwareCapable) != 0;
    const unsigned engine = (record >> kEntryEngineShift) & kEntryEngineMask;
    const unsigned mux = record & kEntryLineMuxMask;
    Debug() << std::dec << "OEM_INFO_PTR.HW_Capable = " << unsigned{capable} << std::endl;
    Debug() << "OEM_INFO_PTR.HW_EngineID = " << engine << std::endl;
    Debug() << "OEM_INFO_PTR.I2C_LineMux = " << mux << std::endl;
    if (capable && engine == kOEMMappedEngine) {
        m_vOEMI2CLines.push_back(OEMLineOfMux(mux));
    }
}

bool CDisplayI2CEngines::SelectPads(std::uint32_t line)
{
    const auto found = std::find_if(std::begin(kLinePads), std::end(kLinePads),
                                    [line](const LinePads& entry) { return entry.line == line; });
    if (found == std::end(kLinePads)) {
        Error() << m_Layout.className << "::SetDDCLine - line = " << line << " has no pins"
                << std::endl;
        return false;
    }
    m_nLine = line;
    SetReg(m_Layout.pinSelect, found->pads);
    return true;
}

bool CDisplayI2CEngines::ResetEngine()
{
    return true;
}

bool CDisplayI2CEngines::FreeBus(I2CResult* result)
{
    *result = m_bLineSelected ? 0 : kI2CResultNoLine;
    return m_bLineSelected;
}

I2CResult CDisplayI2CEngines::Transmit(std::uint8_t* data, std::uint32_t count,
                                       I2CTransferMode mode)
{
    return m_nLine == kDCLine ? DCTransmit(data, count, mode)
                              : GenericTransmit(data[0], data + 1, count - 1, mode);
}

I2CResult CDisplayI2CEngines::Receive(std::uint8_t address, std::uint8_t* buffer,
                                      std::uint32_t count, I2CTransferMode mode)
{
    return m_nLine == kDCLine ? DCReceive(address, buffer, count, mode)
                              : GenericReceive(address, buffer, count, mode);
}

void CDisplayI2CEngines::LogTransferError(I2CResult status)
{
    if (status == 0) {
        return;
    }
    auto warning = Warning();
    warning << m_Layout.className << "::WriteI2CData() - I2C error occurred : ";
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

// Transactions of at most 16 entries, the address taking the first entry of the first; a NAK
// or a passed deadline does not stop the transfer, an engine time-out does.
I2CResult CDisplayI2CEngines::GenericTransmit(std::uint8_t address, const std::uint8_t* data,
                                              std::uint32_t count, I2CTransferMode mode)
{
    m_pDevice->MicroSecondDelay(m_Layout.transmitDelay);
    auto debug = Debug();
    debug << m_Layout.className << "::GENERIC_I2C_Transmit(), address = 0x" << std::hex
          << unsigned{address} << std::dec << ", bytes = " << count << ", data : ";
    LogData(debug, data, count);
    SetBits(m_Layout.genericRequest, kGenericRequestBit);

    I2CResult status = 0;
    std::uint32_t sent = 0;
    for (bool first = true; sent < count || (first && m_Layout.laterEngine); first = false) {
        const std::uint32_t remaining = count - sent;
        const std::uint32_t entries =
            std::min(first ? remaining + 1 : remaining, kGenericBufferSize);
        const std::uint32_t bytes = first ? entries - 1 : entries;
        if (first) {
            SetReg(m_Layout.genericData,
                   kDataSetIndex | (std::uint32_t{address} << kDataByteShift));
            GenericWriteBuffer(1, data, static_cast<std::int32_t>(bytes));
        } else {
            GenericWriteBuffer(0, data + sent, static_cast<std::int32_t>(bytes));
        }
        std::uint32_t transaction = kGenericAlways | ((entries - 1) << kTransactionCountShift);
        if (first && StartsTransaction(mode)) {
            transaction |= kTransactionStart;
        }
        if (bytes == remaining && StopsTransaction(mode)) {
            transaction |= kTransactionStop;
        }
        SetReg(m_Layout.genericTransaction, transaction);
        SetBits(m_Layout.genericControl, kGenericGo);
        const GenericWait wait = WaitForGenericChunk(false);
        status |= wait.status;
        if ((wait.value & kGenericEngineTimeout) != 0) {
            status |= kI2CResultTimeout;
        }
        if ((wait.value & kGenericNak) != 0) {
            status |= kI2CResultNak;
        }
        if ((wait.value & kGenericEngineTimeout) != 0) {
            debug << m_Layout.className
                  << "::GENERIC_I2C_Transmit - TIMEOUT ERROR !!! (clocks_per_sec = " << std::dec
                  << kClocksPerSecond << ")" << std::endl;
            return status;
        }
        sent += bytes;
    }
    if (!m_Layout.laterEngine) {
        debug << m_Layout.className
              << "::GENERIC_I2C_Transmit (clocks_per_sec = " << kClocksPerSecond << ")"
              << std::endl;
    }
    return status;
}

// A software or engine time-out ends the read with nothing taken from that transaction; a NAK
// does not.
I2CResult CDisplayI2CEngines::GenericReceive(std::uint8_t address, std::uint8_t* buffer,
                                             std::uint32_t count, I2CTransferMode mode)
{
    SetBits(m_Layout.genericRequest, kGenericRequestBit);
    GenericWriteBuffer(0, &address, 1);
    I2CResult status = 0;
    std::uint32_t received = 0;
    for (bool first = true; received < count; first = false) {
        const std::uint32_t remaining = count - received;
        const std::uint32_t entries =
            std::min(first ? remaining + 1 : remaining, kGenericBufferSize);
        const std::uint32_t bytes = first ? entries - 1 : entries;
        std::uint32_t transaction =
            kTransactionRead | kGenericAlways | ((entries - 1) << kTransactionCountShift);
        if (first && StartsTransaction(mode)) {
            transaction |= kTransactionStart;
        }
        if (bytes < remaining) {
            transaction |= kGenericMoreToRead;
        } else if (StopsTransaction(mode)) {
            transaction |= kTransactionStop;
        }
        SetReg(m_Layout.genericTransaction, transaction);
        SetBits(m_Layout.genericControl, kGenericGo);
        const GenericWait wait = WaitForGenericChunk(true);
        status |= wait.status;
        const bool engineTimeout = (wait.value & kGenericEngineTimeout) != 0;
        if (engineTimeout) {
            status |= m_Layout.laterEngine ? kI2CResultTimeout : kI2CResultSoftwareTimeout;
        }
        if ((status & kI2CResultSoftwareTimeout) != 0 || engineTimeout) {
            Debug() << m_Layout.className
                    << "::GENERIC_I2C_Received - TIMEOUT ERROR !!! (clocks_per_sec = " << std::dec
                    << kClocksPerSecond << ")" << std::endl;
            break;
        }
        if ((wait.value & kGenericNak) != 0) {
            status |= kI2CResultNak;
        }
        if ((wait.value & kGenericDone) != 0) {
            SetBits(m_Layout.genericRequest, kGenericRequestBit);
        }
        GenericReadBuffer(first ? 1 : 0, buffer + received, static_cast<std::int32_t>(bytes));
        received += bytes;
    }
    auto debug = Debug();
    debug << m_Layout.className << "::GENERIC_I2C_Receive(), address = 0x" << std::hex
          << unsigned{address} << std::dec << ", bytes = " << received << ", data : ";
    LogData(debug, buffer, received);
    return status;
}

// Polls the status until done, 100 ticks of the process clock, an engine time-out (both
// flag 4) or a NAK (flag 1; a read of the later engines waits on).
CDisplayI2CEngines::GenericWait CDisplayI2CEngines::WaitForGenericChunk(bool receive)
{
    const std::uint32_t begin = pravik::platform::TickCount();
    GenericWait wait{0, Reg(m_Layout.genericStatus)};
    while ((wait.value & kGenericDone) == 0) {
        if (pravik::platform::TickCount() - begin > kChunkTicks ||
            (wait.value & kGenericEngineTimeout) != 0) {
            wait.status |= kI2CResultSoftwareTimeout;
            break;
        }
        if ((wait.value & kGenericNakWaiting) != 0) {
            wait.status |= kI2CResultNak;
            if (!receive || !m_Layout.laterEngine) {
                break;
            }
        }
        wait.value = Reg(m_Layout.genericStatus);
    }
    return wait;
}

std::int32_t CDisplayI2CEngines::GenericWriteBuffer(std::uint32_t index, const std::uint8_t* data,
                                                    std::int32_t count)
{
    if (count < 0 || index + static_cast<std::uint32_t>(count) > kGenericBufferSize) {
        return -1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t byte = std::uint32_t{data[i]} << kDataByteShift;
        SetReg(m_Layout.genericData,
               i == 0 ? kDataSetIndex | ((index & 0xF) << kDataIndexShift) | byte : byte);
    }
    return count;
}

std::int32_t CDisplayI2CEngines::GenericReadBuffer(std::uint32_t index, std::uint8_t* buffer,
                                                   std::int32_t count)
{
    if (count < 0 || index + static_cast<std::uint32_t>(count) > kGenericBufferSize) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    SetReg(m_Layout.genericData, kDataSetIndex | kDataReading | ((index & 0xF) << kDataIndexShift));
    for (std::int32_t i = 0; i < count; ++i) {
        buffer[i] = static_cast<std::uint8_t>(Reg(m_Layout.genericData) >> kDataByteShift);
    }
    return count;
}

// Steps shared by both directions: the pads, the setup, the configuration bits, the line
// number and the transaction-count field.
void CDisplayI2CEngines::PrepareDCTransfer(bool receive)
{
    for (const std::uint32_t pads : m_Layout.dcPads) {
        ClearBits(pads, kPadBits);
    }
    SetReg(
        m_Layout.dcSetup,
        receive ? kDCSetupValue : (Reg(m_Layout.dcSetup) & ~kDCTransmitSetupClear) | kDCSetupValue);
    SetBits(m_Layout.dcConfig, m_Layout.dcConfigBits);
    SetReg(m_Layout.dcControl,
           (Reg(m_Layout.dcControl) & ~kDCLineField) | ((m_nLine << kDCLineShift) & kDCLineField));
    const std::uint32_t line = Reg(m_Layout.dcLineRegister);
    SetReg(m_Layout.dcLineRegister,
           receive ? (line & 0x00FF00FFu) | 0x28000000u : (line & 0xFFu) | 0x28010000u);
    ClearBits(m_Layout.dcControl, kDCCountField);
}

I2CResult CDisplayI2CEngines::DCTransmit(const std::uint8_t* bytes, std::uint32_t count,
                                         I2CTransferMode mode)
{
    PrepareDCTransfer(false);
    SetReg(m_Layout.dcTransaction,
           (((count - 1) & 0xFFu) << kTransactionCountShift) | DCTransferBits(mode));
    SetReg(m_Layout.dcData, kDataSetIndex | (std::uint32_t{bytes[0]} << kDataByteShift));
    for (std::uint32_t i = 1; i < count; ++i) {
        SetReg(m_Layout.dcData, std::uint32_t{bytes[i]} << kDataByteShift);
    }
    return RunDCTransfer();
}

I2CResult CDisplayI2CEngines::DCReceive(std::uint8_t address, std::uint8_t* buffer,
                                        std::uint32_t count, I2CTransferMode mode)
{
    PrepareDCTransfer(true);
    SetReg(m_Layout.dcTransaction,
           ((count & 0xFFu) << kTransactionCountShift) | kTransactionRead | DCTransferBits(mode));
    SetReg(m_Layout.dcData, kDataSetIndex | (std::uint32_t{address} << kDataByteShift));
    const I2CResult status = RunDCTransfer();
    SetReg(m_Layout.dcData, kDCReadFromIndexOne);
    const std::uint32_t bytes = std::min(count, kDCReceiveLimit);
    for (std::uint32_t i = 0; i < bytes; ++i) {
        buffer[i] = (status & kI2CResultNak) != 0
                        ? 0xFF
                        : static_cast<std::uint8_t>(Reg(m_Layout.dcData) >> kDataByteShift);
    }
    return status;
}

// Go, then poll done at most the poll count more times; the status bits come from two further
// reads.
I2CResult CDisplayI2CEngines::RunDCTransfer()
{
    SetBits(m_Layout.dcControl, kDCGo);
    I2CResult status = 0;
    std::uint32_t polls = 0;
    while ((Reg(m_Layout.dcStatus) & kDCDone) == 0) {
        if (polls++ == m_Layout.dcPollCount) {
            status = kI2CResultSoftwareTimeout;
            break;
        }
    }
    if ((Reg(m_Layout.dcStatus) & kDCNak) != 0) {
        status |= kI2CResultNak;
    }
    if ((Reg(m_Layout.dcStatus) & kDCTimeout) != 0) {
        status |= kI2CResultTimeout;
    }
    return status;
}

std::uint32_t CDisplayI2CEngines::SetI2CClock(std::uint32_t clock)
{
    if (clock == 0) {
        Error() << m_Layout.className << "::SetI2CClock - clock of 0 kHz refused" << std::endl;
        return GetI2CClock();
    }
    if (m_nLine == kDCLine) {
        SetEngineClock(m_Layout.dcSpeed, clock, "DC_I2C_SetClock");
    } else {
        SetEngineClock(m_Layout.genericSpeed, clock, "GENERIC_I2C_SetClock");
    }
    return GetI2CClock();
}

std::uint32_t CDisplayI2CEngines::GetI2CClock()
{
    return ReadEngineClock(m_nLine == kDCLine ? m_Layout.dcSpeed : m_Layout.genericSpeed);
}

double CDisplayI2CEngines::ClockMultiplier()
{
    return (Reg(m_Layout.clockMultiplierRegister) & kClockMultiplierBit) != 0 ? 2.0 : 1.0;
}

void CDisplayI2CEngines::SetEngineClock(std::uint32_t speedRegister, std::uint32_t clock,
                                        const char* name)
{
    const auto prescale = static_cast<std::uint32_t>(ClockMultiplier() * m_ReferenceFrequency /
                                                     (4.0 * clock * 1000.0));
    Debug() << m_Layout.className << "::" << name << " - Prescale = 0x" << std::hex << prescale
            << std::dec << std::endl;
    SetReg(speedRegister,
           ((prescale & 0xFFFFu) << kPrescaleShift) | (Reg(speedRegister) & kSpeedKeptBits));
}

std::uint32_t CDisplayI2CEngines::ReadEngineClock(std::uint32_t speedRegister)
{
    const std::uint32_t prescale = std::max(Reg(speedRegister) >> kPrescaleShift, 1u);
    const auto rate = static_cast<std::uint64_t>(
        std::floor(ClockMultiplier() * m_ReferenceFrequency / prescale + 0.5));
    return static_cast<std::uint32_t>((rate >> 2) / 1000);
}

std::uint32_t CDisplayI2CEngines::Reg(std::uint32_t index)
{
    return m_pDevice->MMRegRead32(index);
}

void CDisplayI2CEngines::SetReg(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(index, value);
}

void CDisplayI2CEngines::SetBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) | bits);
}

void CDisplayI2CEngines::ClearBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) & ~bits);
}
