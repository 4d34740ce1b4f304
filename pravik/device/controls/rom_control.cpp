#include "pravik/device/controls/rom_control.h"

#include <algorithm>

#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/clock.h"

#pragma GCC visibility push(default)
const std::uint32_t ROM_SEL_BIOSSTORAGE = 1;
const std::uint32_t ROM_SEL_DDCSTORAGE = 2;
const std::uint32_t ROM_INFOS_CATEGORY = 1001;
const std::uint32_t ROM_INFOS_DEVTYPE = 1002;
const std::uint32_t ROM_INFOV_SIZE = 1003;
const std::uint32_t ROM_INFOV_MINREADSIZE = 1004;
const std::uint32_t ROM_INFOV_MINWRITESIZE = 1005;
const std::uint32_t ROM_INFOV_MINERASESIZE = 1006;
const std::uint32_t ROM_INFOV_ERASEREQUIRED = 1007;
const std::uint32_t ROM_MISC_FLASHREADID = 2001;
const std::uint32_t ROM_MISC_FLASHREADSTAT = 2002;
const std::uint32_t ROM_MISC_FLASHWRITESTAT = 2003;
#pragma GCC visibility pop

namespace {

constexpr std::uint32_t kSuccess = 0;
constexpr std::uint32_t kFailure = 1;
constexpr std::uint32_t kI2CPositionMask = 0x1F;
constexpr std::uint32_t kRecoveryClocks = 10;
constexpr std::uint32_t kMaxCommandLength = 8;
constexpr std::uint32_t kChipEraseMilliseconds = 8000;
constexpr std::uint32_t kSectorEraseMilliseconds = 8000;
constexpr std::uint32_t kProgramMilliseconds = 1000;
constexpr std::uint8_t kSetEChipErase = 0x60;
constexpr std::uint8_t kSetEEnableStatusWrite = 0x50;

constexpr FlashCommand kNone{0, 0, 0};

// The commands all five sets share, and the status patterns.
constexpr FlashCommandSet CommandSet(FlashCommand readId, std::uint8_t chipErase,
                                     std::uint8_t sectorErase, std::uint8_t enableStatusWrite)
{
    return {readId,
            {chipErase, 0, 0},
            {sectorErase, 3, 0},
            {0x06, 0, 0},
            {0x04, 0, 0},
            {0x05, 0, 0},
            {0x01, 0, 0},
            enableStatusWrite == 0 ? kNone : FlashCommand{enableStatusWrite, 0, 0},
            {0x03, 3, 0},
            {0x02, 3, 0},
            {0x01, 0x01},
            {0x02, 0x02},
            {0x8C, 0x00}};
}

constexpr FlashCommandSet kSetA = CommandSet({0x9F, 0, 0}, 0xC7, 0xD8, 0);
constexpr FlashCommandSet kSetB = CommandSet({0x90, 0, 3}, 0xC7, 0xD8, 0);
constexpr FlashCommandSet kSetC = CommandSet({0xAB, 0, 3}, 0xC7, 0xD8, 0);
constexpr FlashCommandSet kSetD = CommandSet({0x15, 0, 0}, 0x62, 0xD8, 0);
constexpr FlashCommandSet kSetE =
    CommandSet({0x90, 0, 3}, kSetEChipErase, 0x52, kSetEEnableStatusWrite);

constexpr FlashPartInfo kFlashParts[] = {
    {"M25P05", 0x10000, 256, 0x8000, {0x20, 0x20, 0x10, 0x00}, &kSetA},
    {"M25P10", 0x20000, 256, 0x8000, {0x20, 0x20, 0x11, 0x00}, &kSetA},
    {"M25P20", 0x40000, 256, 0x8000, {0x20, 0x20, 0x12, 0x00}, &kSetA},
    {"M25P40", 0x80000, 256, 0x8000, {0x20, 0x20, 0x13, 0x00}, &kSetA},
    {"S25FL001", 0x20000, 256, 0x10000, {0x01, 0x02, 0x10, 0x00}, &kSetA},
    {"S25FL002", 0x40000, 256, 0x10000, {0x01, 0x02, 0x11, 0x00}, &kSetA},
    {"S25FL004", 0x80000, 256, 0x10000, {0x01, 0x02, 0x12, 0x00}, &kSetA},
    {"MX25L512", 0x10000, 256, 0x10000, {0xC2, 0x20, 0x10, 0x00}, &kSetA},
    {"MX25L1005", 0x20000, 256, 0x10000, {0xC2, 0x20, 0x11, 0x00}, &kSetA},
    {"MX25L2005", 0x40000, 256, 0x10000, {0xC2, 0x20, 0x12, 0x00}, &kSetA},
    {"W25X10", 0x20000, 256, 0x10000, {0xEF, 0x30, 0x10, 0x00}, &kSetA},
    {"W25X20", 0x40000, 256, 0x10000, {0xEF, 0x30, 0x11, 0x00}, &kSetA},
    {"W25X40", 0x80000, 256, 0x10000, {0xEF, 0x30, 0x12, 0x00}, &kSetA},
    {"W25P10", 0x20000, 256, 0x10000, {0xEF, 0x10, 0x00, 0x00}, &kSetB},
    {"W25P20", 0x40000, 256, 0x10000, {0xEF, 0x11, 0x00, 0x00}, &kSetB},
    {"W25P40", 0x80000, 256, 0x10000, {0xEF, 0x12, 0x00, 0x00}, &kSetB},
    {"SST25VF512", 0x10000, 1, 0x8000, {0xBF, 0x48, 0x00, 0x00}, &kSetE},
    {"SST25VF010", 0x20000, 1, 0x8000, {0xBF, 0x49, 0x00, 0x00}, &kSetE},
    {"SST25VF020", 0x40000, 1, 0x8000, {0xBF, 0x43, 0x00, 0x00}, &kSetE},
    {"SST25VF040", 0x80000, 1, 0x8000, {0xBF, 0x44, 0x00, 0x00}, &kSetE},
    {"PM25LV512", 0x10000, 256, 0x8000, {0x9D, 0x7B, 0x7F, 0x00}, &kSetC},
    {"PM25LV010", 0x20000, 256, 0x8000, {0x9D, 0x7C, 0x7F, 0x00}, &kSetC},
    {"M25P05/c", 0x10000, 256, 0x8000, {0x05, 0x05, 0x05, 0x00}, &kSetC},
    {"M25P10/c", 0x20000, 256, 0x8000, {0x10, 0x10, 0x10, 0x00}, &kSetC},
    {"M25P20/c", 0x40000, 256, 0x8000, {0x11, 0x11, 0x11, 0x00}, &kSetC},
    {"M25P40/c", 0x80000, 256, 0x8000, {0x12, 0x12, 0x12, 0x00}, &kSetC},
    {"AT25F512", 0x10000, 128, 0x8000, {0x1F, 0x65, 0x65, 0x00}, &kSetD},
    {"AT25F1024", 0x20000, 128, 0x8000, {0x1F, 0x60, 0x60, 0x00}, &kSetD},
    {"AT25F2048", 0x40000, 128, 0x8000, {0x1F, 0x63, 0x63, 0x00}, &kSetD},
    {"AT25F4096", 0x80000, 128, 0x8000, {0x1F, 0x64, 0x64, 0x00}, &kSetD},
    {nullptr, 0, 0, 0, {0, 0, 0, 0}, nullptr},
};

bool SameCommand(const FlashCommand& a, const FlashCommand& b)
{
    return a.opcode == b.opcode && a.addressBytes == b.addressBytes && a.dummyBytes == b.dummyBytes;
}

bool IdMatches(const std::uint8_t (&expected)[4], const std::uint8_t (&found)[4])
{
    for (std::size_t i = 0; i < 4; ++i) {
        if (expected[i] != 0 && expected[i] != found[i]) {
            return false;
        }
    }
    return true;
}

// Whether offset and length are multiples of the unit (a unit of 0 fits nothing).
bool Aligned(std::uint32_t offset, std::uint32_t length, std::uint32_t unit)
{
    return unit != 0 && offset % unit == 0 && length % unit == 0;
}

std::uint32_t Refuse(std::uint32_t* length)
{
    *length = 0;
    return kFailure;
}

std::uint32_t Report(std::uint32_t done, std::uint32_t* length)
{
    if (done == *length) {
        return kSuccess;
    }
    *length = done;
    return kFailure;
}

std::uint32_t Milliseconds()
{
    return pravik::platform::TickCount();
}

}  // namespace

const FlashPartInfo* FlashPartTable()
{
    return kFlashParts;
}

CRomControl::CRomControl(CGraphicsDevice* device) : m_pDevice(device) {}

std::uint32_t CRomControl::GetInfoStr(std::uint32_t id, char* text, std::uint32_t size)
{
    if (m_selection != ROM_SEL_BIOSSTORAGE && m_selection != ROM_SEL_DDCSTORAGE) {
        return kFailure;
    }
    if (id == ROM_INFOS_CATEGORY) {
        return pravik::CopyTextToBuffer(m_selection == ROM_SEL_BIOSSTORAGE ? "SPI" : "I2C", text,
                                        size)
                   ? kSuccess
                   : kFailure;
    }
    if (id == ROM_INFOS_DEVTYPE && m_selection == ROM_SEL_BIOSSTORAGE && m_pPart != nullptr) {
        return pravik::CopyTextToBuffer(m_pPart->name, text, size) ? kSuccess : kFailure;
    }
    return kFailure;
}

std::uint32_t CRomControl::GetInfoVal(std::uint32_t id, std::uint32_t* value)
{
    if (m_selection != ROM_SEL_BIOSSTORAGE && m_selection != ROM_SEL_DDCSTORAGE) {
        return kFailure;
    }
    switch (id) {
        case ROM_INFOV_SIZE:
            *value = m_size;
            return kSuccess;
        case ROM_INFOV_MINREADSIZE:
            *value = m_readUnit;
            return kSuccess;
        case ROM_INFOV_MINWRITESIZE:
            *value = m_writeUnit;
            return kSuccess;
        case ROM_INFOV_MINERASESIZE:
            *value = m_eraseUnit;
            return kSuccess;
        case ROM_INFOV_ERASEREQUIRED:
            *value = m_selection == ROM_SEL_BIOSSTORAGE && m_pPart != nullptr &&
                     m_pPart->commands->chipErase.opcode != 0;
            return kSuccess;
        default:
            return kFailure;
    }
}

std::uint32_t CRomControl::Read(std::uint32_t offset, std::uint32_t* length, std::uint8_t* buffer)
{
    if (m_selection == ROM_SEL_BIOSSTORAGE) {
        return ReadFlash(offset, length, buffer);
    }
    return m_selection == ROM_SEL_DDCSTORAGE ? ReadI2C(offset, length, buffer) : kFailure;
}

std::uint32_t CRomControl::Erase(std::uint32_t offset, std::uint32_t* length)
{
    return m_selection == ROM_SEL_BIOSSTORAGE ? EraseFlash(offset, length) : kFailure;
}

std::uint32_t CRomControl::Write(std::uint32_t offset, std::uint32_t* length,
                                 const std::uint8_t* buffer)
{
    if (m_selection == ROM_SEL_BIOSSTORAGE) {
        return WriteFlash(offset, length, buffer);
    }
    return m_selection == ROM_SEL_DDCSTORAGE ? WriteI2C(offset, length, buffer) : kFailure;
}

void CRomControl::StartTimeout(std::uint32_t seconds)
{
    m_deadline = Milliseconds() + seconds * 1000;
}

bool CRomControl::IsTimedOut()
{
    return m_deadline < Milliseconds();
}

// Read-modify-write of the pin's bit, then one more read of the register.
void CRomControl::SetLine(const BitBangLine& line, std::uint32_t position, bool inverted,
                          std::uint32_t level)
{
    const std::uint32_t mask = 1u << position;
    std::uint32_t word = m_pDevice->MMRegRead32(line.reg) & ~mask;
    if (level != 0) {
        word |= mask;
    }
    if (inverted) {
        word ^= mask;
    }
    m_pDevice->MMRegWrite32(line.reg, word);
    m_pDevice->MMRegRead32(line.reg);
}

std::uint32_t CRomControl::GetLine(const BitBangLine& line, std::uint32_t position, bool inverted)
{
    const std::uint32_t level = (m_pDevice->MMRegRead32(line.reg) >> position) & 1u;
    return inverted ? level ^ 1u : level;
}

void CRomControl::SetI2CLine(const BitBangLine& line, std::uint32_t level)
{
    SetLine(line, line.bit & kI2CPositionMask, (line.bit & ~kI2CPositionMask) != 0, level);
}

std::uint32_t CRomControl::GetI2CLine(const BitBangLine& line)
{
    return GetLine(line, line.bit & kI2CPositionMask, (line.bit & ~kI2CPositionMask) != 0);
}

void CRomControl::SetSPILine(const BitBangLine& line, std::uint32_t level)
{
    SetLine(line, line.bit, line.invert != 0, level);
}

void CRomControl::SetSCL(std::uint32_t level)
{
    SetI2CLine(m_i2cLines.sclOut, level);
}

void CRomControl::SetSDA(std::uint32_t level)
{
    SetI2CLine(m_i2cLines.sdaOut, level);
}

std::uint32_t CRomControl::GetSCL()
{
    return GetI2CLine(m_i2cLines.sclIn);
}

std::uint32_t CRomControl::GetSDA()
{
    return GetI2CLine(m_i2cLines.sdaIn);
}

void CRomControl::I2CDelay()
{
    m_pDevice->CDevice::MicroSecondDelay(m_i2cDelay);
}

// A slave may hold the clock low for up to a second.
bool CRomControl::WaitForSCL()
{
    StartTimeout(1);
    while (GetSCL() == 0) {
        if (IsTimedOut()) {
            return false;
        }
    }
    return true;
}

bool CRomControl::RecoverI2CBus()
{
    SetSCL(1);
    m_pDevice->MicroSecondDelay(m_i2cDelay);
    SetSDA(1);
    m_pDevice->MicroSecondDelay(m_i2cDelay);
    if (GetSCL() == 0) {
        return false;
    }
    if (GetSDA() == 1) {
        return true;
    }
    for (std::uint32_t i = 0; i < kRecoveryClocks && GetSDA() == 0; ++i) {
        SetSCL(0);
        I2CDelay();
        SetSCL(1);
        I2CDelay();
    }
    if (GetSDA() == 0) {
        return false;
    }
    SetSCL(0);
    m_pDevice->MicroSecondDelay(m_i2cDelay);
    SetSDA(0);
    m_pDevice->MicroSecondDelay(m_i2cDelay);
    SetSCL(1);
    m_pDevice->MicroSecondDelay(m_i2cDelay);
    SetSDA(1);
    m_pDevice->MicroSecondDelay(m_i2cDelay);
    return GetSCL() == 1 && GetSDA() == 1;
}

bool CRomControl::I2CStart()
{
    if (GetSDA() == 0) {
        SetSCL(0);
        GetSCL();
        SetSDA(1);
    }
    I2CDelay();
    SetSCL(1);
    WaitForSCL();
    if (GetSCL() == 0 || GetSDA() == 0) {
        return false;
    }
    I2CDelay();
    SetSDA(0);
    I2CDelay();
    SetSCL(0);
    I2CDelay();
    return true;
}

bool CRomControl::I2CStop()
{
    if (GetSDA() == 1) {
        SetSCL(0);
        GetSCL();
    }
    SetSDA(0);
    I2CDelay();
    SetSCL(1);
    WaitForSCL();
    if (GetSCL() == 0) {
        return false;
    }
    I2CDelay();
    SetSDA(1);
    I2CDelay();
    return GetSDA() == 1;
}

bool CRomControl::I2CWriteBit(std::uint32_t bit)
{
    GetSCL();
    SetSDA(bit != 0 ? 1 : 0);
    I2CDelay();
    SetSCL(1);
    const bool clockSeen = WaitForSCL();
    I2CDelay();
    SetSCL(0);
    I2CDelay();
    return clockSeen;
}

bool CRomControl::I2CReadBit(std::uint32_t* bit)
{
    SetSDA(1);
    I2CDelay();
    SetSCL(1);
    const bool clockSeen = WaitForSCL();
    I2CDelay();
    *bit = GetSDA();
    SetSCL(0);
    I2CDelay();
    return clockSeen;
}

// Eight bits, most significant first, and an acknowledge that must read 0.
bool CRomControl::I2CWriteByte(std::uint8_t byte)
{
    for (int i = 7; i >= 0; --i) {
        if (!I2CWriteBit((byte >> i) & 1u)) {
            return false;
        }
    }
    std::uint32_t acknowledge = 1;
    return I2CReadBit(&acknowledge) && acknowledge == 0;
}

// Eight bits, then an acknowledge, or none after the last byte.
bool CRomControl::I2CReadByte(std::uint8_t* byte, bool last)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        std::uint32_t bit = 0;
        if (!I2CReadBit(&bit)) {
            return false;
        }
        value = value << 1 | bit;
    }
    *byte = static_cast<std::uint8_t>(value);
    GetSCL();
    SetSDA(1);
    if (GetSDA() != 1) {
        return false;
    }
    return I2CWriteBit(last ? 1 : 0);
}

std::uint32_t CRomControl::I2CTransfer(std::uint32_t addressCount, const std::uint8_t* addressBytes,
                                       const std::uint32_t* startAfter,
                                       const std::uint32_t* stopAfter, std::uint32_t writeCount,
                                       const std::uint8_t* writeBytes, std::uint32_t readCount,
                                       std::uint8_t* readBuffer)
{
    BeginI2CAccess();
    std::uint32_t completed = 0;
    bool going = RecoverI2CBus() && I2CStart();
    for (std::uint32_t i = 0; going && i < addressCount; ++i) {
        going = I2CWriteByte(addressBytes[i]) && (stopAfter[i] == 0 || I2CStop()) &&
                (startAfter[i] == 0 || I2CStart());
        completed += going ? 1 : 0;
    }
    for (std::uint32_t i = 0; going && i < writeCount; ++i) {
        going = I2CWriteByte(writeBytes[i]);
        completed += going ? 1 : 0;
    }
    for (std::uint32_t i = 0; going && i < readCount; ++i) {
        going = I2CReadByte(&readBuffer[i], i + 1 == readCount);
        completed += going ? 1 : 0;
    }
    I2CStop();
    EndI2CAccess();
    return completed;
}

// One transfer per unit, the unit's offset folded into the address bytes.
std::uint32_t CRomControl::I2CPaged(std::uint32_t offset, std::uint32_t* length, std::uint32_t unit,
                                    const I2CAddressTemplate& address,
                                    const std::uint8_t* writeData, std::uint8_t* readData)
{
    if (!Aligned(offset, *length, unit) || address.count > address.bytes.size()) {
        return Refuse(length);
    }
    std::uint32_t done = 0;
    for (std::uint64_t at = offset; at < std::uint64_t{offset} + *length; at += unit) {
        std::array<std::uint8_t, 16> bytes = address.bytes;
        for (std::uint32_t bit = 0; bit < address.offsetMap.size(); ++bit) {
            const std::uint32_t target = address.offsetMap[bit];
            if (target < address.count * 8) {
                const auto mask = static_cast<std::uint8_t>(1u << (target % 8));
                bytes[target / 8] =
                    ((at >> bit) & 1u) != 0 ? bytes[target / 8] | mask : bytes[target / 8] & ~mask;
            }
        }
        const std::uint32_t completed = I2CTransfer(
            address.count, bytes.data(), address.startAfter.data(), address.stopAfter.data(),
            writeData != nullptr ? unit : 0, writeData != nullptr ? writeData + done : nullptr,
            readData != nullptr ? unit : 0, readData != nullptr ? readData + done : nullptr);
        if (completed > address.count) {
            done += completed - address.count;
        }
        if (completed < address.count + unit) {
            break;
        }
    }
    return Report(done, length);
}

std::uint32_t CRomControl::ReadI2C(std::uint32_t offset, std::uint32_t* length,
                                   std::uint8_t* buffer)
{
    return I2CPaged(offset, length, m_readUnit, m_readAddress, nullptr, buffer);
}

std::uint32_t CRomControl::WriteI2C(std::uint32_t offset, std::uint32_t* length,
                                    const std::uint8_t* buffer)
{
    return I2CPaged(offset, length, m_writeUnit, m_writeAddress, buffer, nullptr);
}

void CRomControl::SetChipSelect(std::uint32_t level)
{
    SetSPILine(m_spiLines.chipSelect, level);
}

void CRomControl::SetClockLine(std::uint32_t level)
{
    SetSPILine(m_spiLines.clock, level);
}

void CRomControl::SetDataOut(std::uint32_t level)
{
    SetSPILine(m_spiLines.dataOut, level);
}

std::uint32_t CRomControl::GetDataIn()
{
    return GetLine(m_spiLines.dataIn, m_spiLines.dataIn.bit, m_spiLines.dataIn.invert != 0);
}

std::uint32_t CRomControl::SPITransfer(std::uint32_t commandLength, const std::uint8_t* command,
                                       std::uint32_t outLength, const std::uint8_t* out,
                                       std::uint32_t inLength, std::uint8_t* in)
{
    const auto send = [this](std::uint32_t count, const std::uint8_t* bytes) {
        for (std::uint32_t i = 0; i < count; ++i) {
            for (int bit = 7; bit >= 0; --bit) {
                SetDataOut((bytes[i] >> bit) & 1u);
                SetClockLine(1);
                SetClockLine(0);
            }
        }
        SetDataOut(0);
    };
    SetChipSelect(1);
    SetClockLine(0);
    SetChipSelect(0);
    send(commandLength, command);
    send(outLength, out);
    for (std::uint32_t i = 0; i < inLength; ++i) {
        std::uint32_t value = 0;
        for (int bit = 7; bit >= 0; --bit) {
            SetClockLine(1);
            value |= GetDataIn() << bit;
            SetClockLine(0);
        }
        in[i] = static_cast<std::uint8_t>(value);
    }
    SetChipSelect(1);
    return commandLength + outLength + inLength;
}

std::uint32_t CRomControl::BuildCommand(std::uint8_t* bytes, const FlashCommand* command,
                                        std::uint32_t address)
{
    std::uint32_t length = 0;
    bytes[length++] = command->opcode;
    for (std::uint32_t i = command->addressBytes; i > 0; --i) {
        bytes[length++] = static_cast<std::uint8_t>(address >> (8 * (i - 1)));
    }
    for (std::uint32_t i = 0; i < command->dummyBytes; ++i) {
        bytes[length++] = 0;
    }
    return length;
}

std::uint32_t CRomControl::SendCommand(const FlashCommand& command, std::uint32_t address)
{
    std::uint8_t bytes[kMaxCommandLength];
    return SPITransfer(BuildCommand(bytes, &command, address), bytes, 0, nullptr, 0, nullptr);
}

std::uint8_t CRomControl::ReadStatus()
{
    if (m_pPart == nullptr) {
        return 0;
    }
    std::uint8_t bytes[kMaxCommandLength];
    std::uint8_t status = 0;
    SPITransfer(BuildCommand(bytes, &m_pPart->commands->readStatus, 0), bytes, 0, nullptr, 1,
                &status);
    return status;
}

void CRomControl::WriteStatus(std::uint8_t value)
{
    if (m_pPart == nullptr) {
        return;
    }
    const FlashCommandSet& commands = *m_pPart->commands;
    if (commands.enableStatusWrite.opcode != 0) {
        SendCommand(commands.enableStatusWrite);
    }
    std::uint8_t bytes[kMaxCommandLength];
    SPITransfer(BuildCommand(bytes, &commands.writeStatus, 0), bytes, 1, &value, 0, nullptr);
}

std::uint32_t CRomControl::FlashExtension(std::uint32_t /*argument*/)
{
    return 0;
}

// Parts that share an identification command share its answer, so the table costs at most
// one transfer per command.
bool CRomControl::IdentifyPart()
{
    FlashCommand sent = kNone;
    std::uint8_t found[4] = {};
    for (const FlashPartInfo* part = FlashPartTable(); part->name != nullptr; ++part) {
        if (!SameCommand(part->commands->readId, sent)) {
            sent = part->commands->readId;
            std::uint8_t bytes[kMaxCommandLength];
            SPITransfer(BuildCommand(bytes, &sent, 0), bytes, 0, nullptr, 4, found);
        }
        if (IdMatches(part->id, found)) {
            m_pPart = part;
            return true;
        }
    }
    m_pPart = nullptr;
    return false;
}

std::uint32_t CRomControl::ReadFlash(std::uint32_t offset, std::uint32_t* length,
                                     std::uint8_t* buffer)
{
    if (m_pPart == nullptr || !Aligned(offset, *length, m_readUnit)) {
        return Refuse(length);
    }
    std::uint32_t done = 0;
    while (done < *length) {
        std::uint8_t bytes[kMaxCommandLength];
        const std::uint32_t commandLength =
            BuildCommand(bytes, &m_pPart->commands->read, offset + done);
        const std::uint32_t moved =
            SPITransfer(commandLength, bytes, 0, nullptr, m_readUnit, buffer + done);
        if (moved < commandLength + m_readUnit) {
            done += moved > commandLength ? moved - commandLength : 0;
            break;
        }
        done += m_readUnit;
    }
    return Report(done, length);
}

bool CRomControl::Matches(std::uint8_t status, const FlashStatusPattern& pattern) const
{
    return (status & pattern.mask) == pattern.value;
}

std::uint8_t CRomControl::PollWhileBusy(std::uint32_t milliseconds)
{
    const std::uint32_t start = Milliseconds();
    std::uint8_t status = ReadStatus();
    while (Matches(status, m_pPart->commands->busy) && Milliseconds() - start <= milliseconds) {
        status = ReadStatus();
    }
    return status;
}

bool CRomControl::EraseCommand(const FlashCommand& command, std::uint32_t address,
                               std::uint32_t milliseconds)
{
    const FlashCommandSet& commands = *m_pPart->commands;
    SendCommand(commands.writeEnable);
    if (!Matches(ReadStatus(), commands.writeEnableLatch)) {
        return false;
    }
    SendCommand(command, address);
    const std::uint8_t status = PollWhileBusy(milliseconds);
    return !Matches(status, commands.writeEnableLatch) && !Matches(status, commands.busy);
}

// Only an explicit request for the whole chip (offset 0, the part's size) erases the chip; any
// other range is erased sector by sector, so neither a length of 0 nor an offset wipes more
// than was asked for.
std::uint32_t CRomControl::EraseFlash(std::uint32_t offset, std::uint32_t* length)
{
    if (m_pPart == nullptr || !Aligned(offset, *length, m_eraseUnit) ||
        !Aligned(offset, *length, m_pPart->sectorSize) ||
        std::uint64_t{offset} + *length > m_pPart->size) {
        return Refuse(length);
    }
    if (*length == 0) {
        return kSuccess;
    }
    const FlashCommandSet& commands = *m_pPart->commands;
    if (commands.chipErase.opcode == kSetEChipErase &&
        commands.enableStatusWrite.opcode == kSetEEnableStatusWrite &&
        !Matches(ReadStatus(), commands.unprotected)) {
        WriteStatus(0);
    }
    if (offset == 0 && *length == m_pPart->size) {
        return EraseCommand(commands.chipErase, 0, kChipEraseMilliseconds) ? kSuccess : kFailure;
    }
    if (commands.sectorErase.opcode == 0) {
        return kFailure;
    }
    std::uint32_t done = 0;
    while (done < *length &&
           EraseCommand(commands.sectorErase, offset + done, kSectorEraseMilliseconds)) {
        done += m_pPart->sectorSize;
    }
    return Report(done, length);
}

std::uint32_t CRomControl::WriteFlash(std::uint32_t offset, std::uint32_t* length,
                                      const std::uint8_t* buffer)
{
    if (m_pPart == nullptr || !Aligned(offset, *length, m_writeUnit)) {
        return Refuse(length);
    }
    BeginFlashAccess();
    const FlashCommandSet& commands = *m_pPart->commands;
    std::uint32_t done = 0;
    while (done < *length) {
        SendCommand(commands.writeEnable);
        if (!Matches(ReadStatus(), commands.writeEnableLatch)) {
            break;
        }
        std::uint8_t bytes[kMaxCommandLength];
        const std::uint32_t commandLength = BuildCommand(bytes, &commands.program, offset + done);
        SPITransfer(commandLength, bytes, m_writeUnit, buffer + done, 0, nullptr);
        const std::uint8_t status = PollWhileBusy(kProgramMilliseconds);
        if (Matches(status, commands.writeEnableLatch) || Matches(status, commands.busy)) {
            break;
        }
        done += m_writeUnit;
    }
    EndFlashAccess();
    return Report(done, length);
}
