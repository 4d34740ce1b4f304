#include "pravik/families/shared/device/spi_ddc_rom_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kSuccess = 0;
constexpr std::uint32_t kFailure = 1;

// Pads of the flash: chip select, clock and data to the flash are driven through GPIOPAD_A,
// data from the flash is read in GPIOPAD_Y.
constexpr std::uint32_t kPadMask = 1510;
constexpr std::uint32_t kPadData = 1511;
constexpr std::uint32_t kPadEnable = 1512;
constexpr std::uint32_t kPadInput = 1513;
constexpr std::uint32_t kEarlyChipSelect = 19;
constexpr std::uint32_t kChipSelect = 22;
constexpr std::uint32_t kClockPin = 10;
constexpr std::uint32_t kDataOutPin = 9;
constexpr std::uint32_t kDataInPin = 8;
constexpr std::uint16_t kFirstLateChip = 0x9440;
constexpr std::uint16_t kFirstEarlyChip = 0x9400;

// What the flash take-over changes.
constexpr std::uint32_t kRomControl = 1408;
constexpr std::uint32_t kRomControlKept = 0x0FFFFFFD;
constexpr std::uint32_t kRomControlSet = 0x10000002;
constexpr std::uint32_t kRomClock = 1409;
constexpr std::uint32_t kRomClockCleared = 1u << 27;
constexpr std::uint32_t kRomClockSet = 1u << 26;
constexpr std::uint32_t kPowerManagement = 390;
constexpr std::uint32_t kPowerManagementKept = 0x0FFFF7FF;
constexpr std::uint32_t kGpioEnable = 452;
constexpr std::uint32_t kGpioRomBit = 1u << 10;

// The software-command engine and the read port.
constexpr std::uint32_t kEngineControl = 1414;
constexpr std::uint32_t kEngineStatus = 1415;
constexpr std::uint32_t kEngineCommand = 1416;
constexpr std::uint32_t kEngineData = 1417;
constexpr std::uint32_t kEngineDataBytes = 256;
constexpr std::uint32_t kMaxCommandBytes = 4;
constexpr std::uint32_t kEngineRead = 4;
constexpr unsigned kCommandBytesShift = 16;
constexpr unsigned kCommandByteShifts[] = {0, 24, 16, 8};
constexpr std::uint32_t kEngineSeconds = 1;
constexpr std::uint32_t kReadIndex = 42;
constexpr std::uint32_t kReadData = 43;

// DDC lines: MASK, A, EN and Y of line i at 8080 + 4i onwards; SCL is bit 0, SDA bit 8.
constexpr std::uint32_t kDdcLines = 3;
constexpr std::uint32_t kFirstDdcMask = 8080;
constexpr std::uint32_t kDdcStride = 4;
constexpr std::uint32_t kDdcPins = 0x101;
constexpr std::uint32_t kInverted = 0x100;
constexpr std::uint32_t kSclBit = 0;
constexpr std::uint32_t kSdaBit = 8;
constexpr std::uint32_t kDdcDelayMicroseconds = 50;
constexpr std::uint8_t kEepromWrite = 0xA0;
constexpr std::uint8_t kEepromRead = 0xA1;
constexpr std::uint32_t kEepromSize = 256;
constexpr std::uint32_t kNotSent = 0xFFFFFFFF;

// The byte offset goes into the second address byte, least significant bit first.
I2CAddressTemplate EepromAddress(std::uint32_t count)
{
    I2CAddressTemplate address;
    address.count = count;
    address.bytes[0] = kEepromWrite;
    address.bytes[2] = kEepromRead;
    address.offsetMap.fill(kNotSent);
    for (std::uint32_t bit = 0; bit < 8; ++bit) {
        address.offsetMap[bit] = 8 + bit;
    }
    return address;
}

}  // namespace

CRavoRomControl::CRavoRomControl(CGraphicsDevice* device) : CMekkoRomControl(device)
{
    m_readUnit = 1;
    m_writeUnit = 256;
    m_spiLines = {{kPadData, kChipSelect, 0},
                  {kPadData, kClockPin, 0},
                  {kPadData, kDataOutPin, 0},
                  {kPadInput, kDataInPin, 0}};
}

CRomControl* CRavoRomControl::Clone()
{
    return new CRavoRomControl(*this);
}

std::uint32_t CRavoRomControl::Select(std::uint32_t selection, std::uint32_t index)
{
    m_selection = 0;
    if (selection == ROM_SEL_BIOSSTORAGE) {
        return SelectFlash(index);
    }
    return selection == ROM_SEL_DDCSTORAGE ? SelectEEPROM(index) : kFailure;
}

std::uint32_t CRavoRomControl::SelectFlash(std::uint32_t index)
{
    if (index != 0) {
        return kFailure;
    }
    const std::uint16_t id = m_pDevice->GetDeviceID();
    m_spiLines.chipSelect.bit =
        id >= kFirstEarlyChip && id < kFirstLateChip ? kEarlyChipSelect : kChipSelect;
    if (!IdentifyPart()) {
        return kFailure;
    }
    m_selection = ROM_SEL_BIOSSTORAGE;
    m_size = m_pPart->size;
    m_readUnit = m_pPart->pageSize;
    m_writeUnit = m_pPart->pageSize;
    if (m_pPart->commands->sectorErase.opcode != 0) {
        m_eraseUnit = m_pPart->sectorSize;
    } else {
        m_eraseUnit = m_pPart->commands->chipErase.opcode != 0 ? m_pPart->size : 0;
    }
    return kSuccess;
}

std::uint32_t CRavoRomControl::SelectEEPROM(std::uint32_t index)
{
    if (index >= kDdcLines) {
        return kFailure;
    }
    m_ddcMask = kFirstDdcMask + kDdcStride * index;
    m_ddcData = m_ddcMask + 1;
    m_ddcEnable = m_ddcMask + 2;
    m_ddcInput = m_ddcMask + 3;
    m_i2cLines = {{m_ddcEnable, kSclBit | kInverted, 0},
                  {m_ddcEnable, kSdaBit | kInverted, 0},
                  {m_ddcInput, kSclBit, 0},
                  {m_ddcInput, kSdaBit, 0}};
    m_i2cDelay = kDdcDelayMicroseconds;
    m_writeAddress = EepromAddress(2);
    m_readAddress = EepromAddress(3);
    m_readAddress.startAfter[1] = 1;
    m_selection = ROM_SEL_DDCSTORAGE;
    m_size = kEepromSize;
    m_readUnit = 1;
    m_writeUnit = kEepromSize;
    m_eraseUnit = 0;
    std::uint32_t length = 1;
    std::uint8_t probe = 0;
    if (ReadI2C(0, &length, &probe) != kSuccess) {
        m_selection = 0;
        return kFailure;
    }
    m_readUnit = kEepromSize;
    return kSuccess;
}

std::uint32_t CRavoRomControl::MiscFunc(std::uint32_t /*function*/, void* /*data*/)
{
    return kFailure;
}

void CRavoRomControl::BeginI2CAccess()
{
    if (++m_i2cDepth != 1) {
        return;
    }
    m_ddcSavedEnable = m_pDevice->MMRegRead32(m_ddcEnable);
    m_ddcSavedData = m_pDevice->MMRegRead32(m_ddcData);
    m_ddcSavedMask = m_pDevice->MMRegRead32(m_ddcMask);
    m_pDevice->MMRegWrite32(m_ddcEnable, m_ddcSavedEnable & ~kDdcPins);
    m_pDevice->MMRegWrite32(m_ddcData, m_ddcSavedData & ~kDdcPins);
    m_pDevice->MMRegWrite32(m_ddcMask, m_ddcSavedMask | kDdcPins);
    m_pDevice->MMRegRead32(m_ddcMask);
}

void CRavoRomControl::EndI2CAccess()
{
    if (m_i2cDepth == 0 || --m_i2cDepth != 0) {
        return;
    }
    m_pDevice->MMRegWrite32(m_ddcEnable, m_ddcSavedEnable);
    m_pDevice->MMRegWrite32(m_ddcData, m_ddcSavedData);
    m_pDevice->MMRegWrite32(m_ddcMask, m_ddcSavedMask);
    m_pDevice->MMRegRead32(m_ddcMask);
}

std::uint32_t CRavoRomControl::FlashPinMask() const
{
    return 1u << m_spiLines.chipSelect.bit | 1u << m_spiLines.clock.bit |
           1u << m_spiLines.dataOut.bit | 1u << m_spiLines.dataIn.bit;
}

void CRavoRomControl::BeginFlashAccess()
{
    if (++m_flashDepth != 1) {
        return;
    }
    CGraphicsDevice& device = *m_pDevice;
    m_savedPins.romControl = device.MMRegRead32(kRomControl);
    m_savedPins.powerManagement = device.MMRegRead32(kPowerManagement);
    m_savedPins.gpioEnable = device.MMRegRead32(kGpioEnable);
    m_savedPins.padMask = device.MMRegRead32(kPadMask);
    m_savedPins.padEnable = device.MMRegRead32(kPadEnable);
    m_savedPins.padData = device.MMRegRead32(kPadData);
    device.MMRegWrite32(kRomControl, (m_savedPins.romControl & kRomControlKept) | kRomControlSet);
    device.MMRegWrite32(kPowerManagement, m_savedPins.powerManagement & kPowerManagementKept);
    device.MMRegWrite32(kGpioEnable, m_savedPins.gpioEnable | kGpioRomBit);
    const std::uint32_t pins = FlashPinMask();
    device.MMRegWrite32(kPadMask, m_savedPins.padMask & ~pins);
    device.MMRegWrite32(kPadEnable, m_savedPins.padEnable & ~pins);
    device.MMRegWrite32(kPadData, m_savedPins.padData & ~pins);
    m_savedPins.romClock = device.MMRegRead32(kRomClock);
    device.MMRegWrite32(kRomClock, (m_savedPins.romClock & ~kRomClockCleared) | kRomClockSet);
    device.MMRegRead32(kRomClock);
}

void CRavoRomControl::EndFlashAccess()
{
    if (m_flashDepth == 0 || --m_flashDepth != 0) {
        return;
    }
    CGraphicsDevice& device = *m_pDevice;
    device.MMRegWrite32(kRomClock, m_savedPins.romClock);
    device.MMRegWrite32(kPadData, m_savedPins.padData);
    device.MMRegWrite32(kPadMask, m_savedPins.padMask);
    device.MMRegWrite32(kPadEnable, m_savedPins.padEnable);
    device.MMRegWrite32(kPowerManagement, m_savedPins.powerManagement);
    device.MMRegWrite32(kGpioEnable, m_savedPins.gpioEnable);
    device.MMRegWrite32(kRomControl, m_savedPins.romControl);
    device.MMRegRead32(kRomControl);
}

bool CRavoRomControl::EngineFinished()
{
    StartTimeout(kEngineSeconds);
    while (m_pDevice->MMRegRead32(kEngineStatus) == 0) {
        if (IsTimedOut()) {
            return false;
        }
    }
    return true;
}

// The command word carries only the command bytes there are; lengths the engine's fields
// cannot hold are refused before anything is written.
std::uint32_t CRavoRomControl::SPITransfer(std::uint32_t commandLength, const std::uint8_t* command,
                                           std::uint32_t outLength, const std::uint8_t* out,
                                           std::uint32_t inLength, std::uint8_t* in)
{
    if (commandLength < 1 || commandLength > kMaxCommandBytes || outLength > kEngineDataBytes ||
        inLength > kEngineDataBytes || (outLength != 0 && inLength != 0)) {
        Error() << "CRavoRomControl::SPITransfer() - transfer of " << commandLength << " command, "
                << outLength << " out and " << inLength << " in bytes refused" << std::endl;
        return 0;
    }
    CGraphicsDevice& device = *m_pDevice;
    BeginFlashAccess();
    std::uint32_t moved = 0;
    device.MMRegWrite32(kEngineStatus, 0);
    if (device.MMRegRead32(kEngineStatus) == 0) {
        std::uint32_t word = 0;
        for (std::uint32_t i = 0; i < commandLength; ++i) {
            word |= std::uint32_t{command[i]} << kCommandByteShifts[i];
        }
        device.MMRegWrite32(kEngineCommand, word);
        for (std::uint32_t i = 0; i < outLength; i += 4) {
            std::uint32_t data = 0;
            for (std::uint32_t j = 0; j < 4 && i + j < outLength; ++j) {
                data |= std::uint32_t{out[i + j]} << (24 - 8 * j);
            }
            device.MMRegWrite32(kEngineData + i / 4, data);
        }
        device.MMRegRead32(kEngineControl);
        const std::uint32_t commandField = commandLength - 1;
        device.MMRegWrite32(kEngineControl,
                            inLength != 0
                                ? ((commandField | kEngineRead) << kCommandBytesShift) | inLength
                                : (commandField << kCommandBytesShift) | outLength);
        const bool finished = EngineFinished();
        device.MMRegWrite32(kEngineStatus, 0);
        if (finished) {
            for (std::uint32_t i = 0; i < inLength; ++i) {
                in[i] = static_cast<std::uint8_t>(device.MMRegRead32(kEngineData + i / 4) >>
                                                  (8 * (i % 4)));
            }
            moved = commandLength + outLength + inLength;
        }
    }
    EndFlashAccess();
    return moved;
}

// A range past the end of the part is refused rather than read around.
std::uint32_t CRavoRomControl::ReadFlash(std::uint32_t offset, std::uint32_t* length,
                                         std::uint8_t* buffer)
{
    if (m_pPart == nullptr || std::uint64_t{offset} + *length > m_pPart->size) {
        *length = 0;
        return kFailure;
    }
    CGraphicsDevice& device = *m_pDevice;
    BeginFlashAccess();
    const std::uint32_t romClock = device.MMRegRead32(kRomClock);
    device.MMRegWrite32(kRomClock, m_savedPins.romClock);
    device.MMRegRead32(kRomClock);
    device.MMRegWrite32(kReadIndex, offset & ~3u);
    std::uint32_t word = device.MMRegRead32(kReadData);
    std::uint32_t byte = offset & 3u;
    for (std::uint32_t i = 0; i < *length; ++i) {
        if (byte == 4) {
            word = device.MMRegRead32(kReadData);
            byte = 0;
        }
        buffer[i] = static_cast<std::uint8_t>(word >> (8 * byte++));
    }
    device.MMRegWrite32(kRomClock, romClock);
    device.MMRegRead32(kRomClock);
    EndFlashAccess();
    return kSuccess;
}
