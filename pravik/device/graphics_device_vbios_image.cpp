// The device's copy of its video BIOS image: availability, dumps and the ISR record.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <sstream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/platform/files.h"

namespace {

using pravik::Hex;

constexpr std::uint32_t kDumpSize = 0x10000;
constexpr std::uint32_t kBytesPerLine = 16;
constexpr char kIsrSignature[] = "ISR";

// Each byte as two hexadecimal digits and a blank.
void WriteBytes(std::ostream& out, const std::uint8_t* bytes, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        out << Hex(bytes[i], 2) << " ";
    }
}

// Writes a dump file with write; a file that cannot be written fails the dump and keeps
// what the path held.
template <class Write>
bool SaveDump(const char* fileName, const char* modeName, Write write)
{
    std::ostringstream out;
    write(out);
    if (!pravik::platform::WriteWholeFile(fileName, out.str(), nullptr)) {
        Error() << "CGraphicsDevice::DumpROMImage() - error while saving ROM "
                   "image in "
                << modeName << " mode." << std::endl;
        return false;
    }
    return true;
}

bool HasIsrSignatures(const std::uint8_t* record)
{
    return std::memcmp(record, kIsrSignature, 3) == 0 &&
           std::memcmp(record + vbios::kIsrTrailingSignature, kIsrSignature, 3) == 0;
}

// The 8-bit sum of the two numbers and the checksum byte; byte 11 is not covered.
unsigned IsrChecksum(const std::uint8_t* record)
{
    const std::uint8_t* numbers = record + vbios::kIsrFirstNumber;
    const unsigned sum = std::accumulate(numbers, numbers + 8, 0u) + record[vbios::kIsrChecksum];
    return sum & 0xFFu;
}

}  // namespace

bool CGraphicsDevice::IsROMImageAvailable()
{
    if (!m_bROMImageReadAttempted) {
        Debug() << "== Read ROM ==" << std::endl;
        if (!ReadROM(kROMSourceAll, kValidateAll)) {
            Error() << "Cannot obtain VBIOS ROM image. Device not available." << std::endl;
        } else {
            m_bROMImageValid = true;
        }
        m_bROMImageReadAttempted = true;
    }
    return m_bROMImageValid;
}

std::uint32_t CGraphicsDevice::GetROMSize()
{
    return IsROMImageAvailable() ? m_ImageSize : 0;
}

std::uint8_t* CGraphicsDevice::GetVBIOSImage()
{
    return IsROMImageAvailable() ? m_VBIOSImage.data() : nullptr;
}

void CGraphicsDevice::LogImageHead(std::int32_t count)
{
    const std::uint32_t bytes =
        static_cast<std::uint32_t>(std::clamp<std::int32_t>(count, 0, kVBIOSImageSize));
    for (std::uint32_t line = 0; line < bytes; line += kBytesPerLine) {
        auto debug = Debug();
        debug << "(DBG) ROM - 0x" << Hex(line, 8) << " : ";
        WriteBytes(debug, m_VBIOSImage.data() + line, std::min(kBytesPerLine, bytes - line));
        debug << std::endl;
    }
}

bool CGraphicsDevice::DumpROMImage(const char* fileName, bool text)
{
    if (fileName == nullptr) {
        return false;
    }
    const std::uint8_t* image = m_VBIOSImage.data();
    if (text) {
        if (!IsROMImageAvailable()) {
            return true;
        }
        return SaveDump(fileName, "text", [image](std::ostream& out) {
            for (std::uint32_t line = 0; line < kDumpSize; line += kBytesPerLine) {
                out << Hex(line, 4) << " : ";
                WriteBytes(out, image + line, kBytesPerLine);
                out << '\n';
            }
        });
    }
    std::uint32_t bytes = kDumpSize;
    if (!IsROMImageAvailable()) {
        bytes = m_MethodImageSize != 0 ? std::min<std::uint32_t>(m_MethodImageSize, kVBIOSImageSize) : kDumpSize;
        Warning() << "CGraphicsDevice::DumpROMImage() - VBIOS image not valid." << std::endl;
    }
    return SaveDump(fileName, "binary",
                    [image, bytes](std::ostream& out) {
                        out.write(reinterpret_cast<const char*>(image), bytes);
                    });
}

bool CGraphicsDevice::GetISRNumber(std::uint32_t* first, std::uint32_t* second)
{
    const std::uint32_t size = GetROMSize();
    if (size == 0) {
        Error() << "CGraphicsDevice::GetISRNumber - VBIOS ROM image size is "
                   "zero, ROM image not available"
                << std::endl;
        return false;
    }
    const std::uint8_t* image = GetVBIOSImage();
    if (image == nullptr) {
        Error() << "CGraphicsDevice::GetISRNumber - VBIOS ROM image pointer is NULL" << std::endl;
        return false;
    }
    if (!vbios::Inside(size, vbios::kIsrRecordOffset, vbios::kIsrRecordSize)) {
        Error() << "CGraphicsDevice::GetISRNumber - VBIOS ROM image of " << std::dec << size
                << " bytes ends before the ISR record" << std::endl;
        return false;
    }
    const std::uint8_t* record = image + vbios::kIsrRecordOffset;
    if (!HasIsrSignatures(record)) {
        Error() << "CGraphicsDevice::GetISRNumber - signature 'ISR' not found" << std::endl;
        auto debug = Debug();
        debug << "last 16 bytes of VBIOS image : ";
        WriteBytes(debug, record, vbios::kIsrRecordSize);
        debug << std::endl;
        return false;
    }
    *first = vbios::Dword(record + vbios::kIsrFirstNumber);
    *second = vbios::Dword(record + vbios::kIsrSecondNumber);
    const unsigned sum = IsrChecksum(record);
    if (sum != 0) {
        Error() << "CGraphicsDevice::GetISRNumber - checksum incorrect : 0x" << std::hex << sum
                << std::endl;
        return false;
    }
    return true;
}
