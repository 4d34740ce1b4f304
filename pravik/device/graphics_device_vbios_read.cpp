// Where a device's video BIOS image comes from, and the checks it has to pass.
#include <algorithm>
#include <exception>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>

#include "pravik/base/device_access.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/acpi_rom_source.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/files.h"

namespace {

using pravik::Hex;

// The expansion-ROM window: beside the register BAR (bit 19 flipped), on a 128 KB boundary.
constexpr std::uint32_t kPCIRegisterBar = 0x18;
constexpr std::uint32_t kROMBarEnable = 0x1;
constexpr std::uint32_t kROMPlacementBit = 1u << 19;
constexpr std::uint32_t kROMWindowBits = ~0x1FFFFu;
constexpr std::uint32_t kROMReadLength = 65536;
constexpr std::uint32_t kShadowAddress = 0xC0000;
constexpr std::uint32_t kShadowSize = 0x10000;
constexpr std::uint32_t kFileReadLimit = 0x10000;
constexpr std::size_t kFileNameLimit = 255;
constexpr std::uint32_t kDeviceIDRegister = 0x02;
constexpr std::uint32_t kStatusDeviceIDMismatch = 0x08;
constexpr std::uint32_t kStatusBusDevFnMismatch = 0x20;
constexpr std::int32_t kLoggedHeadBytes = 64;

// One source of ReadROM: the bit that selects it, its reader, how it changes the checks, and
// the words of its log line.
struct ReadStep {
    std::uint8_t source;
    bool (CGraphicsDevice::*read)(std::uint32_t);
    std::uint32_t flagsCleared;
    std::uint32_t flagsSet;
    const char* how;
};

constexpr ReadStep kReadSteps[] = {
    {CGraphicsDevice::kROMSourceFile, &CGraphicsDevice::ReadVBIOSFromFile,
     CGraphicsDevice::kValidateDeviceID, CGraphicsDevice::kWarnDeviceID, "from a file"},
    {CGraphicsDevice::kROMSourceShadow, &CGraphicsDevice::ReadVBIOSFromC000, 0,
     CGraphicsDevice::kImageFromMemory, "from C000 shadow adrea"},
    {CGraphicsDevice::kROMSourceDevice, &CGraphicsDevice::ReadVBIOSFromROM,
     CGraphicsDevice::kValidateDeviceID, CGraphicsDevice::kWarnDeviceID, "from ROM device"},
    {CGraphicsDevice::kROMSourceQXNM, &CGraphicsDevice::ReadVBIOSFromQXNM, 0, 0,
     "using QXNM method"},
    {CGraphicsDevice::kROMSourceVFCT, &CGraphicsDevice::ReadVBIOSFromVFCT, 0,
     CGraphicsDevice::kImageFromMemory, "from VFCT"},
};

bool StepSelected(const ReadStep& step, std::uint8_t sources)
{
    const bool fileFirst = step.source == CGraphicsDevice::kROMSourceFile &&
                           pravik::GetConfigurationFlags().readVBIOSFromFile;
    return fileFirst || (sources & step.source) != 0;
}

// The offset in the u16 at field, when length bytes from there lie inside the image's declared
// size; logged otherwise.
std::optional<std::uint32_t> DeclaredOffset(const std::uint8_t* image, std::uint32_t declared,
                                            std::uint32_t field, std::uint32_t length,
                                            const char* what)
{
    const std::uint32_t offset = vbios::Word(image + field);
    if (vbios::Inside(declared, offset, length)) {
        return offset;
    }
    Error() << "CGraphicsDevice::ValidateROM() - " << what << " at 0x" << std::hex << offset
            << " lies outside the image of " << std::dec << declared << " bytes" << std::endl;
    return std::nullopt;
}

bool CheckSignature(const std::uint8_t* image)
{
    if (image[0] == 0x55 && image[1] == 0xAA) {
        return true;
    }
    Debug() << "CGraphicsDevice::ValidateROM() - ROM signature incorrect = 0x" << Hex(image[0], 2)
            << ", 0x" << Hex(image[1], 2) << std::endl;
    return false;
}

bool CheckZebSignature(const std::uint8_t* image)
{
    const std::uint8_t* signature = image + vbios::kZebSignatureOffset;
    if (std::equal(signature, signature + vbios::kZebSignatureLength, vbios::kZebSignature)) {
        return true;
    }
    Debug() << "CGraphicsDevice::ValidateROM() - Zeb signature not found" << std::endl;
    Debug() << "CGraphicsDevice::ValidateROM() - current signature :";
    for (std::uint32_t i = 0; i < vbios::kZebSignatureLength; ++i) {
        Debug() << " 0x" << Hex(signature[i], 2);
    }
    Debug() << std::endl;
    return false;
}

bool CheckChecksum(const std::uint8_t* image, std::uint32_t declared)
{
    Debug() << "CGraphicsDevice::ValidateROM() - ROM size = " << std::dec << declared << std::endl;
    const unsigned sum = std::accumulate(image, image + declared, 0u) & 0xFFu;
    Debug() << "CGraphicsDevice::ValidateROM() - checksum calculated = 0x" << Hex(sum, 2)
            << std::endl;
    Debug() << "CGraphicsDevice::ValidateROM() - checksum expected = 0x"
            << Hex(image[vbios::kChecksumByte], 2) << std::endl;
    if (sum == 0) {
        return true;
    }
    Error() << "CGraphicsDevice::ValidateROM() - checksum failed" << std::endl;
    return false;
}

// A mismatch that the flags accept as a warning records its status bit and passes.
bool AcceptMismatch(std::uint32_t flags, std::uint32_t warnFlag, std::uint32_t statusBit,
                    std::uint32_t& status)
{
    if ((flags & warnFlag) == 0) {
        return false;
    }
    status |= statusBit;
    return true;
}

bool CheckDeviceID(const std::uint8_t* image, std::uint32_t declared, std::uint16_t hardware,
                   std::uint32_t flags, std::uint32_t& status)
{
    Debug() << "CGraphicsDevice::ValidateROM() - offset_rom_header_info expected = 0x"
            << Hex(vbios::Word(image + vbios::kRomHeaderOffsetField), 8) << std::endl;
    const auto pciData = DeclaredOffset(image, declared, vbios::kPCIDataOffsetField,
                                        vbios::kPCIDataDeviceID + 2, "PCI data structure");
    if (!pciData) {
        return false;
    }
    const std::uint16_t imageID = vbios::Word(image + *pciData + vbios::kPCIDataDeviceID);
    if (hardware == imageID) {
        return true;
    }
    Warning() << "CGraphicsDevice::ValidateROM() - PCI device ID mismatch, hardware = 0x"
              << std::hex << hardware << ", VBIOS = 0x" << imageID << std::endl;
    return AcceptMismatch(flags, CGraphicsDevice::kWarnDeviceID, kStatusDeviceIDMismatch, status);
}

bool CheckBusDevFn(const std::uint8_t* image, std::uint32_t declared, std::uint32_t hardware,
                   std::uint32_t flags, std::uint32_t& status)
{
    const auto romHeader = DeclaredOffset(image, declared, vbios::kRomHeaderOffsetField,
                                          vbios::kRomHeaderBusDevFn + 2, "ROM header");
    if (!romHeader) {
        return false;
    }
    const std::uint16_t imageCode = vbios::Word(image + *romHeader + vbios::kRomHeaderBusDevFn);
    if (hardware == imageCode) {
        return true;
    }
    Warning() << "CGraphicsDevice::ValidateROM() - PCI BusDevInit code mismatch, hardware = 0x"
              << Hex(hardware, 4) << ", VBIOS = 0x" << Hex(imageCode, 4) << std::endl;
    if (!AcceptMismatch(flags, CGraphicsDevice::kWarnBusDevFn, kStatusBusDevFnMismatch, status)) {
        Debug() << "CGraphicsDevice::ValidateROM() - ROM not valid, validation failed."
                << std::endl;
        return false;
    }
    Debug() << "CGraphicsDevice::ValidateROM() - ROM not valid, but warning only" << std::endl;
    return true;
}

void ClearFrom(std::array<std::uint8_t, CDevice::kVBIOSImageSize>& image, std::size_t first)
{
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(first), image.end(), 0);
}

}  // namespace

bool CGraphicsDevice::ReadROM(std::uint8_t sources, std::uint32_t flags)
{
    Debug() << "CGraphicsDevice::ReadROM()" << std::endl;
    if (m_bROMImageValid) {
        return true;
    }
    bool result = false;
    for (const ReadStep& step : kReadSteps) {
        if (result || !StepSelected(step, sources)) {
            continue;
        }
        result = (this->*step.read)((flags & ~step.flagsCleared) | step.flagsSet);
        Debug() << "CGraphicsDevice::ReadROM() - reading VBIOS ROM image " << step.how
                << ", status = " << std::dec << int{result} << std::endl;
        LogImageHead(kLoggedHeadBytes);
    }
    m_bROMImageValid = result;
    Debug() << "CGraphicsDevice::ReadROM() - ROM read status = " << std::dec << int{result}
            << std::endl;
    if (!result) {
        LogImageHead(kLoggedHeadBytes);
    }
    return result;
}

bool CGraphicsDevice::ReadROMFrom(ROMSource source, std::uint32_t flags)
{
    const auto step =
        std::find_if(std::begin(kReadSteps), std::end(kReadSteps),
                     [source](const ReadStep& each) { return each.source == source; });
    m_bROMImageValid = step != std::end(kReadSteps) && (this->*step->read)(flags);
    m_bROMImageReadAttempted = true;
    return m_bROMImageValid;
}

bool CGraphicsDevice::ValidateROM(std::uint32_t flags)
{
    const std::uint8_t* image = m_VBIOSImage.data();
    const std::uint32_t declared = image[vbios::kSizeBlocksByte] * vbios::kBlockSize;
    if ((flags & kValidateSignature) != 0 && !CheckSignature(image)) {
        return false;
    }
    if ((flags & kValidateZebSignature) != 0 && !CheckZebSignature(image)) {
        return false;
    }
    if ((flags & kValidateChecksum) != 0 && !CheckChecksum(image, declared)) {
        return false;
    }
    if ((flags & (kValidateDeviceID | kWarnDeviceID)) != 0 &&
        !CheckDeviceID(image, declared, ReadPCIReg16(kDeviceIDRegister), flags,
                       m_InitializationStatus)) {
        return false;
    }
    if ((flags & (kValidateBusDevFn | kWarnBusDevFn)) != 0 &&
        !CheckBusDevFn(image, declared, std::uint32_t{m_BusNumber} << 8 | m_DevFn, flags,
                       m_InitializationStatus)) {
        return false;
    }
    m_ImageSize = declared;
    return true;
}

// Fills at most the first 64 KB of the buffer from the file; the rest of the buffer is
// cleared, so a checksum over a larger declared size sees no bytes of an earlier image.
bool CGraphicsDevice::ReadVBIOSFromFile(std::uint32_t flags)
{
    std::string name = pravik::GetVBIOSImageFileName().substr(0, kFileNameLimit);
    if (name.empty()) {
        name = vbios::DefaultImageFileName(GetDeviceID());
    }
    Debug() << "CGraphicsDevice::ReadVBIOSFromFile() - reading VBIOS ROM image from a file = "
            << name << std::endl;
    pravik::platform::InputFile file;
    if (!file.Open(name, pravik::platform::kNoSizeLimit, nullptr)) {
        return false;
    }
    const std::size_t count =
        file.Read({reinterpret_cast<char*>(m_VBIOSImage.data()), kFileReadLimit});
    ClearFrom(m_VBIOSImage, count);
    file.Close();
    const bool valid = ValidateROM(flags);
    if (valid) {
        m_bROMReadFromFile = true;
    }
    return valid;
}

bool CGraphicsDevice::ReadVBIOSFromC000(std::uint32_t flags)
{
    Debug() << "CGraphicsDevice::ReadVBIOSFromC000() - getting ROM from shadowed copy at "
               "c000:0000"
            << std::endl;
    m_ImageSourceAddress = kShadowAddress;
    m_ImageSize = kShadowSize;
    ClearFrom(m_VBIOSImage, 0);
    Access().ReadPhysicalMemory(kShadowAddress, 0, kShadowSize, m_VBIOSImage.data(), 0);
    if (pravik::toolroot::VGADeviceCount() == 1) {
        flags = (flags & ~kValidateBusDevFn) | kWarnBusDevFn;
        Debug() << "CGraphicsDevice::ReadVBIOSFromC000() - no of VGA devices detected = 1, "
                   "validate_flags = 0x"
                << std::hex << flags << std::endl;
        return ValidateROM(flags);
    }
    return ValidateROM(flags | kValidateBusDevFn);
}

bool CGraphicsDevice::ReadVBIOSFromROM(std::uint32_t /*flags*/)
{
    Warning() << "CGraphicsDevice::ReadVBIOSFromROM() - method not defined." << std::endl;
    return false;
}

bool CGraphicsDevice::ReadVBIOSThroughROMBar(std::uint32_t flags, const char* readFailure)
{
    m_ROMBaseAddress = (ReadPCIReg32(kPCIRegisterBar) ^ kROMPlacementBit) & kROMWindowBits;
    const std::uint32_t romBase = m_ROMBaseAddress;
    WritePCIReg32(kPCIROMBarRegister, romBase | kROMBarEnable);
    Debug() << "PCI command = 0x" << std::hex << ReadPCIReg32(kPCICommandRegister) << std::endl;
    Debug() << "PCI ROM aperture = 0x" << std::hex << ReadPCIReg32(kPCIROMBarRegister) << std::endl;
    if (!Access().ReadPhysicalMemory(romBase, 0, kROMReadLength, m_VBIOSImage.data(), 0)) {
        Error() << readFailure << std::endl;
        return false;
    }
    Debug() << "Reading ROM = 0x" << std::hex << romBase << std::endl;
    Debug() << "ROM = 0x" << std::hex << unsigned{m_VBIOSImage[0]} << ", 0x"
            << unsigned{m_VBIOSImage[1]} << std::endl;
    return ValidateROM(flags);
}

bool CGraphicsDevice::ReadVBIOSFromQXNM(std::uint32_t flags)
{
    Debug() << "CGraphicsDevice::ReadVBIOSFromQXNM() - reading VBIOS ROM image from SBIOS using "
               "QXNM method "
            << std::endl;
    try {
        const std::uint32_t images = GetACPIRomImageCount();
        Debug() << "CGraphicsDevice::ReadVBIOSFromQXNM() - QXNM : ROM images = " << std::dec
                << images << std::endl;
        for (std::uint32_t index = 0; index < images; ++index) {
            Debug() << "CGraphicsDevice::ReadVBIOSFromQXNM() - QXNM : reading ROM image "
                    << std::dec << index << std::endl;
            ClearFrom(m_VBIOSImage, 0);
            m_MethodImageSize = std::min<std::uint32_t>(
                ReadACPIRomImage(m_VBIOSImage.data(), kVBIOSImageSize, index), kVBIOSImageSize);
            if (m_MethodImageSize != 0 && ValidateROM(flags & ~kValidateDeviceID)) {
                Debug() << "CGraphicsDevice::ReadVBIOSFromQXNM() - ROM read via ACPI QXNM method "
                           "successful"
                        << std::endl;
                return true;
            }
        }
    } catch (const std::exception& error) {
        Debug() << "CGraphicsDevice::ReadVBIOSFromQXNM() - QXNM method had an exception : "
                << error.what() << std::endl;
    } catch (...) {
    }
    return false;
}

bool CGraphicsDevice::ReadVBIOSFromVFCT(std::uint32_t flags)
{
    ClearFrom(m_VBIOSImage, 0);
    if (!pravik::toolroot::Environment()->GetRomImagefromACPIVFCT(m_BusNumber, m_DevFn,
                                                                  m_VBIOSImage)) {
        return false;
    }
    return ValidateROM(flags);
}
