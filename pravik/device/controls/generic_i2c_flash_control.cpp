#include "pravik/device/controls/generic_i2c_flash_control.h"

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/files.h"

namespace {

constexpr std::uint32_t kOneByteAddressSpace = 0x100;
constexpr std::uint32_t kTwoByteAddressSpace = 0x10000;
constexpr std::uint8_t kErasedByte = 0xFF;

// GPIO pad registers (dword indices).
constexpr std::uint32_t kGpioPadMask = 1510;
constexpr std::uint32_t kGpioPadA = 1511;
constexpr std::uint32_t kGpioEnable = 1512;
constexpr std::uint32_t kGpioPadY = 1513;
constexpr std::uint32_t kGpioPadCount = 32;

std::uint32_t AddressSpace(std::uint32_t flags)
{
    return (flags & CGenericI2CFlashControl::kTwoByteAddressing) != 0 ? kTwoByteAddressSpace
                                                                     : kOneByteAddressSpace;
}

// The file's bytes, at most limit + 1 of them (one more than fits tells a file too large).
std::vector<std::uint8_t> ReadUpTo(pravik::platform::InputFile& file, std::uint32_t limit)
{
    std::vector<std::uint8_t> bytes(std::size_t{limit} + 1);
    bytes.resize(file.Read({reinterpret_cast<char*>(bytes.data()), bytes.size()}));
    return bytes;
}

}  // namespace

CGenericI2CFlashControl::CGenericI2CFlashControl(CGraphicsDevice* device)
    : CDeviceControl(device), m_pI2C(device->GetI2CControl())
{
}

std::vector<std::uint8_t> CGenericI2CFlashControl::Frame(std::uint8_t devAddr,
                                                         std::uint32_t address,
                                                         std::uint32_t flags)
{
    const auto low = static_cast<std::uint8_t>(address);
    if ((flags & kTwoByteAddressing) != 0) {
        return {devAddr, static_cast<std::uint8_t>(address >> 8), low};
    }
    return {devAddr, low};
}

bool CGenericI2CFlashControl::Prepare(const char* caller, std::uint32_t line,
                                      std::uint32_t start, std::uint64_t count,
                                      std::uint32_t flags)
{
    auto error = Error();
    const std::uint32_t space = AddressSpace(flags);
    if (start > space || count > space - start) {
        error << caller << " - " << std::dec << count << " bytes from 0x" << pravik::Hex(start, 4)
              << " pass the end of the part's 0x" << pravik::Hex(space, 4) << " bytes"
              << std::endl;
        return false;
    }
    if (!m_pI2C->SetLine_Debug(line)) {
        error << caller << " - I2C line " << std::dec << line << " cannot be selected" << std::endl;
        return false;
    }
    return true;
}

bool CGenericI2CFlashControl::WriteBytes(std::uint8_t devAddr, std::uint32_t start,
                                         const std::vector<std::uint8_t>& bytes,
                                         std::uint32_t flags)
{
    for (std::uint32_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> transfer = Frame(devAddr, start + i, flags);
        transfer.push_back(bytes[i]);
        I2CResult result = 0;
        if (!m_pI2C->SetData(static_cast<std::uint32_t>(transfer.size()), transfer.data(),
                             kI2CWholeTransaction, &result)) {
            return false;
        }
        m_pDevice->MicroSecondDelay(kByteCycleMicroseconds);
    }
    return true;
}

bool CGenericI2CFlashControl::GenericI2CFlash(std::uint32_t line, std::uint8_t devAddr,
                                              std::uint32_t start, const char* fileName,
                                              std::uint32_t flags)
{
    if (m_pI2C == nullptr) {
        return false;
    }
    pravik::platform::InputFile file;
    if (!file.Open(fileName, pravik::platform::kNoSizeLimit, nullptr)) {
        Debug() << "Error opening ROM file!" << std::endl;
        return false;
    }
    const std::vector<std::uint8_t> bytes = ReadUpTo(file, AddressSpace(flags));
    return Prepare("CGenericI2CFlashControl::GenericI2CFlash()", line, start, bytes.size(), flags) &&
           WriteBytes(devAddr, start, bytes, flags);
}

bool CGenericI2CFlashControl::GenericI2CErase(std::uint32_t line, std::uint8_t devAddr,
                                              std::uint32_t start, std::uint32_t count,
                                              std::uint32_t flags)
{
    if (m_pI2C == nullptr ||
        !Prepare("CGenericI2CFlashControl::GenericI2CErase()", line, start, count, flags)) {
        return false;
    }
    return WriteBytes(devAddr, start, std::vector<std::uint8_t>(count, kErasedByte), flags);
}

bool CGenericI2CFlashControl::GenericI2CRead(std::uint32_t line, std::uint8_t devAddr,
                                             std::uint32_t start, const char* fileName,
                                             std::uint32_t count, std::uint32_t flags)
{
    if (m_pI2C == nullptr ||
        !Prepare("CGenericI2CFlashControl::GenericI2CRead()", line, start, count, flags)) {
        return false;
    }
    // Written in place once the whole range is read, so a failed read leaves no part file.
    pravik::platform::ReplacementFile file;
    if (!file.Open(fileName, nullptr)) {
        Debug() << "Error opening output file!" << std::endl;
        return false;
    }
    std::vector<std::uint8_t> bytes(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::vector<std::uint8_t> pointer = Frame(devAddr, start + i, flags);
        I2CResult result = 0;
        if (!m_pI2C->SetData(static_cast<std::uint32_t>(pointer.size()), pointer.data(),
                             kI2COpenTransaction, &result) ||
            !m_pI2C->GetData(devAddr | 1u, 1, &bytes[i], kI2CWholeTransaction, &result)) {
            return false;
        }
        m_pDevice->MicroSecondDelay(kByteCycleMicroseconds);
    }
    return file.Write(bytes) && file.Commit(nullptr);
}

bool CGenericI2CFlashControl::ToggleGPIO(std::uint32_t pad, std::uint32_t /*ignored*/)
{
    auto debug = Debug();
    const std::uint32_t n = pad % kGpioPadCount;
    const std::uint32_t bit = 1u << n;
    const std::uint32_t padY = m_pDevice->MMRegRead32(kGpioPadY);
    const std::uint32_t padA = m_pDevice->MMRegRead32(kGpioPadA);
    const std::uint32_t padMask = m_pDevice->MMRegRead32(kGpioPadMask);
    const std::uint32_t enable = m_pDevice->MMRegRead32(kGpioEnable);
    debug << "GPIOPAD_Y = " << padY << std::endl;
    debug << "GPIOPAD_A = " << padA << std::endl;
    debug << "GPIOPAD_MASK = " << padMask << std::endl;
    debug << "GPIO_EN = " << enable << std::endl;
    const std::uint32_t oldLevel = (padY >> n) & 1u;
    const std::uint32_t newLevel = oldLevel ^ 1u;
    debug << "Toggle GPIO " << pad << " from " << oldLevel << " to " << newLevel << std::endl;
    const std::uint32_t newPadA = (padA & ~bit) | (newLevel << n);
    const std::uint32_t newPadMask = padMask | bit;
    const std::uint32_t newEnable = enable | bit;
    debug << "New GPIOPAD_A = " << newPadA << std::endl;
    debug << "New GPIOPAD_MASK = " << newPadMask << std::endl;
    debug << "New GPIO_EN = " << newEnable << std::endl;
    m_pDevice->MMRegWrite32(kGpioPadA, newPadA);
    m_pDevice->MMRegWrite32(kGpioPadMask, newPadMask);
    m_pDevice->MMRegWrite32(kGpioEnable, newEnable);
    return true;
}
