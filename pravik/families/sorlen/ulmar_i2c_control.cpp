#include "pravik/families/sorlen/ulmar_i2c_control.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/platform/clock.h"

namespace {

// GENERIC engine.
constexpr std::uint32_t kGenericControl = 8032;
constexpr std::uint32_t kGenericRequest = 8033;
constexpr std::uint32_t kGenericStatus = 8034;
constexpr std::uint32_t kGenericSpeed = 8035;
constexpr std::uint32_t kGenericSetup = 8036;
constexpr std::uint32_t kGenericTransaction = 8037;
constexpr std::uint32_t kGenericData = 8038;
constexpr std::uint32_t kPinSelect = 8039;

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
constexpr std::uint32_t kTransmitDelayMicroseconds = 1000;

// DC engine (line 4).
constexpr std::uint32_t kDCControl = 8012;
constexpr std::uint32_t kDCSetup = 8013;
constexpr std::uint32_t kDCConfig = 8014;
constexpr std::uint32_t kDCStatus = 8015;
constexpr std::uint32_t kDCTransaction = 8025;
constexpr std::uint32_t kDCData = 8029;
constexpr std::uint32_t kDCSpeed = 8045;
constexpr std::uint32_t kDCLineRegister = 8047;

constexpr std::uint32_t kDCGo = 0x1;
constexpr std::uint32_t kDCLineField = 0x700;
constexpr unsigned kDCLineShift = 8;
constexpr std::uint32_t kDCCountField = 0x300000;
constexpr std::uint32_t kDCTransmitSetupClear = 0x32;
constexpr std::uint32_t kDCSetupValue = 0x1101;
constexpr std::uint32_t kDCConfigBits = 0x22222;
constexpr std::uint32_t kDCDone = 1u << 2;
constexpr std::uint32_t kDCTimeout = 1u << 5;
constexpr std::uint32_t kDCNak = 1u << 12;
constexpr std::uint32_t kDCPollCount = 50000;
constexpr std::uint32_t kDCReceiveLimit = 144;
constexpr std::uint32_t kDCReadFromIndexOne = 0x80010001;

// The pad registers of lines 1 to 4: the first (bits 0 and 8 drive the pads low), two more
// kept and cleared around a test, and the pad levels (DC_GPIO_DDC_Y) at +3.
constexpr std::uint32_t kPadGroups[] = {8080, 8084, 8088, 8064};
constexpr std::uint32_t kPadBits = 0x101;

// Transaction and data register fields common to both engines.
constexpr std::uint32_t kTransactionRead = 0x1;
constexpr std::uint32_t kTransactionStart = 1u << 12;
constexpr std::uint32_t kTransactionStop = 1u << 13;
constexpr unsigned kTransactionCountShift = 16;
constexpr std::uint32_t kDataSetIndex = 0x80000000;
constexpr std::uint32_t kDataReading = 0x1;
constexpr unsigned kDataIndexShift = 16;
constexpr unsigned kDataByteShift = 8;

constexpr std::uint32_t kClockMultiplierRegister = 311;
constexpr std::uint32_t kClockMultiplierBit = 1u << 16;
constexpr std::uint32_t kInitialClock = 50;
constexpr unsigned kPrescaleShift = 16;
constexpr std::uint32_t kSpeedKeptBits = 0xFFFF;

constexpr std::uint32_t kDCLine = 4;
constexpr std::uint32_t kMaxCount = 65535;

// OEM I2C table: master data table entry 19; one byte per entry from byte 4 on.
constexpr std::uint32_t kOEMInfoEntryOffset = 0x26;
constexpr std::uint32_t kOEMInfoEntriesOffset = 4;
constexpr std::uint8_t kEntryHardwareCapable = 0x80;
constexpr unsigned kEntryEngineShift = 4;
constexpr std::uint8_t kEntryEngineMask = 0x7;
constexpr std::uint8_t kEntryLineMuxMask = 0xF;
constexpr std::uint8_t kOEMMappedEngine = 1;

// The pad pair of a line: first pad in bits 6:0, second in bits 14:8.
struct LinePads {
    std::uint32_t line;
    std::uint32_t first;
    std::uint32_t second;
};
constexpr LinePads kLinePads[] = {
    {1, 1, 0}, {2, 3, 2}, {3, 5, 4}, {4, 66, 65}, {5, 73, 72}, {6, 75, 74}, {8, 41, 40},
};

const LinePads* PadsOf(std::uint32_t line)
{
    const auto found = std::find_if(std::begin(kLinePads), std::end(kLinePads),
                                    [line](const LinePads& entry) { return entry.line == line; });
    return found == std::end(kLinePads) ? nullptr : found;
}

bool StartsTransaction(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2COpenTransaction;
}

bool StopsTransaction(I2CTransferMode mode)
{
    return mode == kI2CWholeTransaction || mode == kI2CClosingTransaction;
}

std::ostream& Debug()
{
    return CToolLog::Instance()->Debug;
}

// "(bus,devfn)" in front of a log text that names the device.
std::ostream& AtDevice(CGraphicsDevice* device)
{
    return Debug() << "(" << std::dec << unsigned{device->GetBusNumber()} << ","
                   << unsigned{device->GetDevFn()} << ")";
}

// START unless the mode holds 4, STOP unless it holds 2.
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

CUlmarI2CControl::CUlmarI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>& lines)
    : CI2CControl(device, &lines, nullptr),
      m_nDCPollCount(kDCPollCount),
      m_ReferenceFrequency(device->GetReferenceClock() * 10000.0)
{
    m_vI2CLines.clear();
    m_vOEMI2CLines.clear();
    AtDevice(device) << "CUlmarI2CControl::CUlmarI2CControl(), pI2Clines size = " << lines.size()
                     << std::endl;
    Debug() << "XTAL speed = " << m_ReferenceFrequency << std::endl;
    for (const std::uint32_t line : lines) {
        if (TestPullups(line)) {
            AtDevice(device) << " I2C line supported = " << line << std::endl;
            m_vI2CLines.push_back(line);
        } else {
            AtDevice(device) << " I2C line checked = " << line << ", line pullups not detected"
                             << std::endl;
        }
    }
    Debug() << std::dec << "m_vI2CLines size = " << m_vI2CLines.size() << std::endl;
    m_nLine = m_vI2CLines.empty() ? 1 : m_vI2CLines.front();
    if (m_nLine == kDCLine) {
        SetEngineClock(kDCSpeed, kInitialClock, "DC_I2C_SetClock");
    } else {
        SetEngineClock(kGenericSpeed, kInitialClock, "GENERIC_I2C_SetClock");
    }
    GetI2CClock();
    m_bLineSelected = false;
    m_orgGENERIC_I2C_PIN_SELECT = Reg(kPinSelect);
    Debug() << "m_orgGENERIC_I2C_PIN_SELECT = 0x" << std::hex << m_orgGENERIC_I2C_PIN_SELECT
            << std::dec << std::endl;
    InitGenericEngine();
    ReadOEMI2CLines();
    Debug() << std::dec << "m_vOEMI2CLines size = " << m_vOEMI2CLines.size() << std::endl;
}

CUlmarI2CControl::~CUlmarI2CControl()
{
    AtDevice(m_pDevice) << " Total No of I2C reads (bytes) = " << m_nBytesRead << std::endl;
    AtDevice(m_pDevice) << " Total No of I2C writes (bytes) = " << m_nBytesWritten << std::endl;
    Debug() << "restoring m_orgGENERIC_I2C_PIN_SELECT = 0x" << std::hex
            << m_orgGENERIC_I2C_PIN_SELECT << std::dec << std::endl;
    SetReg(kPinSelect, m_orgGENERIC_I2C_PIN_SELECT);
}

void CUlmarI2CControl::InitGenericEngine()
{
    SetEngineClock(kGenericSpeed, kInitialClock, "GENERIC_I2C_SetClock");
    SetBits(kGenericControl, kGenericReset);
    ClearBits(kGenericControl, kGenericReset);
    SetBits(kGenericRequest, kGenericRequestBit);
    SetReg(kGenericSetup, kGenericSetupValue);
}

// The board maker's lines from the OEM I2C table of the video BIOS; its place and size come
// from the image, so both are checked against it.
void CUlmarI2CControl::ReadOEMI2CLines()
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
    std::ostream& error = CToolLog::Instance()->Error;
    if (!vbios::Inside(imageSize, table, 2)) {
        error << "CUlmarI2CControl::CUlmarI2CControl() - OEM I2C table at 0x" << std::hex << table
              << std::dec << " lies outside the image" << std::endl;
        return;
    }
    const std::uint32_t size = vbios::Word(image + table);
    Debug() << std::dec << "OEM_INFO_PTR.Size = " << size << std::endl;
    const std::int32_t entries = static_cast<std::int32_t>(size) - kOEMInfoEntriesOffset;
    Debug() << "OEM_INFO_PTR.Entries = " << entries << std::endl;
    if (entries > 0 && !vbios::Inside(imageSize, table, size)) {
        error << "CUlmarI2CControl::CUlmarI2CControl() - OEM I2C table size " << size
              << " does not fit the image" << std::endl;
        return;
    }
    for (std::int32_t i = 0; i < entries; ++i) {
        AddOEMI2CRecord(image[table + kOEMInfoEntriesOffset + i]);
    }
}

// Entries of engines other than 1 name no line of this engine and add none.
void CUlmarI2CControl::AddOEMI2CRecord(std::uint8_t record)
{
    const bool capable = (record & kEntryHardwareCapable) != 0;
    const unsigned engine = (record >> kEntryEngineShift) & kEntryEngineMask;
    const unsigned mux = record & kEntryLineMuxMask;
    Debug() << std::dec << "OEM_INFO_PTR.HW_Capable = " << unsigned{capable} << std::endl;
    Debug() << "OEM_INFO_PTR.HW_EngineID = " << engine << std::endl;
    Debug() << "OEM_INFO_PTR.I2C_LineMux = " << mux << std::endl;
    if (!capable || engine != kOEMMappedEngine) {
        return;
    }
    const unsigned pinnedMux = pravik::IsIlvarDevice(m_pDevice) ? 6 : 4;
    m_vOEMI2CLines.push_back(mux == pinnedMux ? 8 : mux + 1);
}

bool CUlmarI2CControl::TestPullups(std::uint32_t line)
{
    Debug() << std::dec << "CUlmarI2CControl::TestDDCLine() DDC line = " << line << std::endl;
    if (line < 1 || line > std::size(kPadGroups)) {
        return true;
    }
    const std::uint32_t pads = kPadGroups[line - 1];
    const std::uint32_t drive = Reg(pads);
    const std::uint32_t second = Reg(pads + 2);
    const std::uint32_t first = Reg(pads + 1);
    SetReg(pads, drive & ~kPadBits);
    SetReg(pads + 2, 0);
    SetReg(pads + 1, 0);
    const std::uint32_t levels = Reg(pads + 3);
    Debug() << "CUlmarI2CControl::TestDDCLine() DC_GPIO_DDC_Y = 0x" << std::hex << levels
            << std::dec << std::endl;
    SetReg(pads, drive);
    SetReg(pads + 2, second);
    SetReg(pads + 1, first);
    return (levels & kPadBits) == kPadBits;
}

bool CUlmarI2CControl::SetDDCLine(std::uint32_t line)
{
    const LinePads* pads = PadsOf(line);
    m_bLineSelected = pads != nullptr && CI2CControl::SetDDCLine(line);
    if (!m_bLineSelected) {
        return false;
    }
    SetReg(kPinSelect, (pads->first & 0x7F) | ((pads->second & 0x7F) << 8));
    return true;
}

bool CUlmarI2CControl::ResetEngine()
{
    return true;
}

bool CUlmarI2CControl::FreeBus(I2CResult* result)
{
    *result = m_bLineSelected ? 0 : kI2CResultNoLine;
    return m_bLineSelected;
}

bool CUlmarI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                               I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = WriteI2CData(data, count, mode);
    if (count <= kMaxCount) {
        for (std::uint32_t i = 0; i < count; ++i) {
            LogData(Debug(), data + i, 1);
        }
    }
    return *result == 0;
}

bool CUlmarI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                               I2CTransferMode mode, I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = ReadI2CData(address, buffer, count, mode);
    return *result == 0;
}

I2CResult CUlmarI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                         I2CTransferMode mode)
{
    Debug() << std::dec << "CUlmarI2CControl::WriteI2CData(), DDCLine = " << m_nLine << std::endl;
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    // The address byte is always sent: an empty write has no transaction.
    if (count < 1 || count > kMaxCount) {
        CToolLog::Instance()->Warning << std::dec
                                      << "CUlmarI2CControl::WriteI2CData() - byte count " << count
                                      << " refused (1 to " << kMaxCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const I2CResult status = m_nLine == kDCLine
                                 ? DCTransmit(data, count, mode)
                                 : GenericTransmit(data[0], data + 1, count - 1, mode);
    LogTransferError(status);
    m_nBytesWritten += count;
    AtDevice(m_pDevice) << " Total No of I2C writes (bytes) = " << m_nBytesWritten << std::endl;
    return status;
}

I2CResult CUlmarI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                        std::uint32_t count, I2CTransferMode mode)
{
    Debug() << std::dec << "CUlmarI2CControl::ReadI2CData(), DDCLine = " << m_nLine << std::endl;
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    if (count > kMaxCount) {
        CToolLog::Instance()->Warning << std::dec << "CUlmarI2CControl::ReadI2CData() - byte count "
                                      << count << " refused (0 to " << kMaxCount << ")"
                                      << std::endl;
        return kI2CResultNak;
    }
    const auto addressByte = static_cast<std::uint8_t>(address);
    const I2CResult status = m_nLine == kDCLine ? DCReceive(addressByte, buffer, count, mode)
                                                : GenericReceive(addressByte, buffer, count, mode);
    LogTransferError(status);
    m_nBytesRead += count;
    AtDevice(m_pDevice) << " Total No of I2C reads (bytes) = " << m_nBytesRead << std::endl;
    return status;
}

// Reads and writes report alike, under the write's name.
void CUlmarI2CControl::LogTransferError(I2CResult status)
{
    if (status == 0) {
        return;
    }
    std::ostream& warning = CToolLog::Instance()->Warning;
    warning << "CUlmarI2CControl::WriteI2CData() - I2C error occurred : ";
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

// Chunks of at most 16 entries, the address taking the first entry of the first chunk; a NAK
// or a passed deadline does not stop the transfer, an engine time-out does.
I2CResult CUlmarI2CControl::GenericTransmit(std::uint8_t address, const std::uint8_t* data,
                                            std::uint32_t count, I2CTransferMode mode)
{
    m_pDevice->MicroSecondDelay(kTransmitDelayMicroseconds);
    std::ostream& debug = Debug();
    debug << "CUlmarI2CControl::GENERIC_I2C_Transmit(), address = 0x" << std::hex
          << unsigned{address} << std::dec << ", bytes = " << count << ", data : ";
    LogData(debug, data, count);
    SetBits(kGenericRequest, kGenericRequestBit);

    I2CResult status = 0;
    std::uint32_t sent = 0;
    for (bool first = true; sent < count; first = false) {
        const std::uint32_t remaining = count - sent;
        const std::uint32_t entries =
            std::min(first ? remaining + 1 : remaining, kGenericBufferSize);
        const std::uint32_t bytes = first ? entries - 1 : entries;
        if (first) {
            SetReg(kGenericData, kDataSetIndex | (std::uint32_t{address} << kDataByteShift));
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
        SetReg(kGenericTransaction, transaction);
        SetBits(kGenericControl, kGenericGo);
        const GenericWait wait = WaitForGenericChunk();
        status |= wait.status;
        if ((wait.value & kGenericNak) != 0) {
            status |= kI2CResultNak;
        }
        if ((wait.value & kGenericEngineTimeout) != 0) {
            status |= kI2CResultTimeout;
            debug << "CUlmarI2CControl::GENERIC_I2C_Transmit - TIMEOUT ERROR !!! (clocks_per_sec = "
                  << kClocksPerSecond << ")" << std::endl;
            return status;
        }
        sent += bytes;
    }
    debug << "CUlmarI2CControl::GENERIC_I2C_Transmit (clocks_per_sec = " << kClocksPerSecond << ")"
          << std::endl;
    return status;
}

// A software or engine time-out ends the read with nothing taken from that chunk; a NAK does
// not.
I2CResult CUlmarI2CControl::GenericReceive(std::uint8_t address, std::uint8_t* buffer,
                                           std::uint32_t count, I2CTransferMode mode)
{
    SetBits(kGenericRequest, kGenericRequestBit);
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
        SetReg(kGenericTransaction, transaction);
        SetBits(kGenericControl, kGenericGo);
        const GenericWait wait = WaitForGenericChunk();
        status |= wait.status;
        if ((wait.value & kGenericEngineTimeout) != 0) {
            status |= kI2CResultSoftwareTimeout;
        }
        if ((status & kI2CResultSoftwareTimeout) != 0) {
            Debug()
                << "CUlmarI2CControl::GENERIC_I2C_Received - TIMEOUT ERROR !!! (clocks_per_sec = "
                << kClocksPerSecond << ")" << std::endl;
            break;
        }
        if ((wait.value & kGenericNak) != 0) {
            status |= kI2CResultNak;
        }
        if ((wait.value & kGenericDone) != 0) {
            SetBits(kGenericRequest, kGenericRequestBit);
        }
        GenericReadBuffer(first ? 1 : 0, buffer + received, static_cast<std::int32_t>(bytes));
        received += bytes;
    }
    std::ostream& debug = Debug();
    debug << "CUlmarI2CControl::GENERIC_I2C_Receive(), address = 0x" << std::hex
          << unsigned{address} << std::dec << ", bytes = " << received << ", data : ";
    LogData(debug, buffer, received);
    return status;
}

// Polls the status until done, 100 ticks of the process clock, an engine time-out (both flag
// 4) or a NAK (flag 1).
CUlmarI2CControl::GenericWait CUlmarI2CControl::WaitForGenericChunk()
{
    const std::uint32_t begin = pravik::platform::TickCount();
    GenericWait wait{0, Reg(kGenericStatus)};
    while ((wait.value & kGenericDone) == 0) {
        if (pravik::platform::TickCount() - begin > kChunkTicks ||
            (wait.value & kGenericEngineTimeout) != 0) {
            wait.status |= kI2CResultSoftwareTimeout;
            break;
        }
        if ((wait.value & kGenericNakWaiting) != 0) {
            wait.status |= kI2CResultNak;
            break;
        }
        wait.value = Reg(kGenericStatus);
    }
    return wait;
}

std::int32_t CUlmarI2CControl::GenericWriteBuffer(std::uint32_t index, const std::uint8_t* data,
                                                  std::int32_t count)
{
    if (count < 0 || index + static_cast<std::uint32_t>(count) > kGenericBufferSize) {
        return -1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t byte = std::uint32_t{data[i]} << kDataByteShift;
        SetReg(kGenericData,
               i == 0 ? kDataSetIndex | ((index & 0xF) << kDataIndexShift) | byte : byte);
    }
    return count;
}

std::int32_t CUlmarI2CControl::GenericReadBuffer(std::uint32_t index, std::uint8_t* buffer,
                                                 std::int32_t count)
{
    if (count < 0 || index + static_cast<std::uint32_t>(count) > kGenericBufferSize) {
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    SetReg(kGenericData, kDataSetIndex | kDataReading | ((index & 0xF) << kDataIndexShift));
    for (std::int32_t i = 0; i < count; ++i) {
        buffer[i] = static_cast<std::uint8_t>(Reg(kGenericData) >> kDataByteShift);
    }
    return count;
}

void CUlmarI2CControl::PrepareDCTransfer(bool receive)
{
    for (const std::uint32_t pads : kPadGroups) {
        ClearBits(pads, kPadBits);
    }
    SetReg(kDCSetup,
           receive ? kDCSetupValue : (Reg(kDCSetup) & ~kDCTransmitSetupClear) | kDCSetupValue);
    SetBits(kDCConfig, kDCConfigBits);
    SetReg(kDCControl,
           (Reg(kDCControl) & ~kDCLineField) | ((m_nLine << kDCLineShift) & kDCLineField));
    const std::uint32_t line = Reg(kDCLineRegister);
    SetReg(kDCLineRegister,
           receive ? (line & 0x00FF00FFu) | 0x28000000u : (line & 0xFFu) | 0x28010000u);
    ClearBits(kDCControl, kDCCountField);
}

I2CResult CUlmarI2CControl::DCTransmit(const std::uint8_t* bytes, std::uint32_t count,
                                       I2CTransferMode mode)
{
    PrepareDCTransfer(false);
    SetReg(kDCTransaction,
           (((count - 1) & 0xFFu) << kTransactionCountShift) | DCTransferBits(mode));
    SetReg(kDCData, kDataSetIndex | (std::uint32_t{bytes[0]} << kDataByteShift));
    for (std::uint32_t i = 1; i < count; ++i) {
        SetReg(kDCData, std::uint32_t{bytes[i]} << kDataByteShift);
    }
    return RunDCTransfer();
}

I2CResult CUlmarI2CControl::DCReceive(std::uint8_t address, std::uint8_t* buffer,
                                      std::uint32_t count, I2CTransferMode mode)
{
    PrepareDCTransfer(true);
    SetReg(kDCTransaction,
           ((count & 0xFFu) << kTransactionCountShift) | kTransactionRead | DCTransferBits(mode));
    SetReg(kDCData, kDataSetIndex | (std::uint32_t{address} << kDataByteShift));
    const I2CResult status = RunDCTransfer();
    SetReg(kDCData, kDCReadFromIndexOne);
    const std::uint32_t bytes = std::min(count, kDCReceiveLimit);
    for (std::uint32_t i = 0; i < bytes; ++i) {
        buffer[i] = (status & kI2CResultNak) != 0
                        ? 0xFF
                        : static_cast<std::uint8_t>(Reg(kDCData) >> kDataByteShift);
    }
    return status;
}

// Go, then at most the poll count more status reads for done.
I2CResult CUlmarI2CControl::RunDCTransfer()
{
    SetBits(kDCControl, kDCGo);
    std::uint32_t value = Reg(kDCStatus);
    for (std::uint32_t polls = 0; (value & kDCDone) == 0 && polls < m_nDCPollCount; ++polls) {
        value = Reg(kDCStatus);
    }
    I2CResult status = (value & kDCDone) == 0 ? kI2CResultSoftwareTimeout : 0;
    if ((value & kDCNak) != 0) {
        status |= kI2CResultNak;
    }
    if ((value & kDCTimeout) != 0) {
        status |= kI2CResultTimeout;
    }
    return status;
}

std::uint32_t CUlmarI2CControl::SetI2CClock(std::uint32_t clock)
{
    if (clock == 0) {
        CToolLog::Instance()->Error << "CUlmarI2CControl::SetI2CClock - clock of 0 kHz refused"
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

std::uint32_t CUlmarI2CControl::GetI2CClock()
{
    return ReadEngineClock(m_nLine == kDCLine ? kDCSpeed : kGenericSpeed);
}

double CUlmarI2CControl::ClockMultiplier()
{
    return (Reg(kClockMultiplierRegister) & kClockMultiplierBit) != 0 ? 2.0 : 1.0;
}

void CUlmarI2CControl::SetEngineClock(std::uint32_t speedRegister, std::uint32_t clock,
                                      const char* name)
{
    const std::uint32_t quarterPeriods = 4 * clock;
    const auto prescale = static_cast<std::uint32_t>(m_ReferenceFrequency * ClockMultiplier() /
                                                     (quarterPeriods * 1000.0));
    Debug() << "CUlmarI2CControl::" << name << " - Prescale = 0x" << std::hex << prescale
            << std::dec << std::endl;
    SetReg(speedRegister,
           ((prescale & 0xFFFFu) << kPrescaleShift) | (Reg(speedRegister) & kSpeedKeptBits));
}

std::uint32_t CUlmarI2CControl::ReadEngineClock(std::uint32_t speedRegister)
{
    const std::uint32_t prescale = std::max(Reg(speedRegister) >> kPrescaleShift, 1u);
    const auto rate = static_cast<std::uint64_t>(
        std::floor(ClockMultiplier() * m_ReferenceFrequency / prescale + 0.5));
    return static_cast<std::uint32_t>(((rate & 0xFFFFFFFFu) >> 2) / 1000);
}

std::uint32_t CUlmarI2CControl::Reg(std::uint32_t index)
{
    return m_pDevice->MMRegRead32(index);
}

void CUlmarI2CControl::SetReg(std::uint32_t index, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(index, value);
}

void CUlmarI2CControl::SetBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) | bits);
}

void CUlmarI2CControl::ClearBits(std::uint32_t index, std::uint32_t bits)
{
    SetReg(index, Reg(index) & ~bits);
}
