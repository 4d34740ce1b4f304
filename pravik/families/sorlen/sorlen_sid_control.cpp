/*
 * Reads two 64-bit identification words, one from plain registers and one through a polled fuse
 * block, and turns them into bytes and text fields. ReadSerialID runs the sequence: it fetches
 * both words, stores their raw bytes and then calls DecodeFields. The constructor sizes the field
 * and data vectors beforehand, because they are later filled by index.
 */
#include "pravik/families/sorlen/sorlen_sid_control.h"

#include <iterator>
#include <string>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kChipValueLow = 77;
constexpr std::uint32_t kChipValueHigh = 78;
constexpr std::uint32_t kChipValueHighBits = 0x3FFFF;
constexpr std::uint32_t kFuseControl = 68;
constexpr std::uint32_t kFuseStatus = 71;
constexpr std::uint32_t kFuseDone = 1u << 7;
constexpr std::uint32_t kFuseData = 79;
constexpr std::uint32_t kLineBits = 0x1F;
constexpr std::uint32_t kStartBit = 1u << 2;
constexpr std::uint32_t kLowWordSelect = 0x80;
constexpr std::uint32_t kHighWordSelect = 0x100;
constexpr int kStatusReads = 20;

constexpr const char* kFieldNames[] = {"LOT", "WFR", "WFRX", "WFRY",      "FDRY",     "FAB",
                                       "YR",  "WK",  "REV",  "CHECKBIT0", "CHECKBIT1"};
constexpr std::uint32_t kDataSize = 16;
constexpr std::size_t kRevisionField = 8;

// A field of the decimal fields: which word (A 0, B 1), its bits and its least digits.
struct DecimalField {
    unsigned word;
    unsigned lowBit;
    unsigned width;
    int digits;
};
// Entry i fills field i + 1, as field 0 is the lot text, so the order here must follow
// kFieldNames. The revision is entry 7 and field 8.
constexpr DecimalField kDecimalFields[] = {
    {0, 32, 5, 2}, {0, 37, 8, 3}, {1, 20, 8, 3},  {1, 28, 5, 1}, {1, 33, 6, 2},
    {1, 39, 4, 2}, {1, 43, 6, 2}, {1, 49, 12, 2}, {1, 61, 1, 1}, {1, 62, 1, 1},
};

}  // namespace

CSorlenSIDControl::CSorlenSIDControl(CGraphicsDevice* device) : CSIDControl(device)
{
    m_numFields = static_cast<std::uint32_t>(std::size(kFieldNames));
    m_fieldNames.assign(std::begin(kFieldNames), std::end(kFieldNames));
    m_fieldValues.assign(m_numFields, std::string());
    m_dataSize = kDataSize;
    m_data.assign(kDataSize, 0);
}

bool CSorlenSIDControl::ReadSIDFromRegisters(std::uint64_t* id)
{
    // The value is widened to 64 bits before the shift; the mask leaves bits 63:50 of the word
    // zero.
    const std::uint64_t high = m_pDevice->MMRegRead32(kChipValueHigh) & kChipValueHighBits;
    *id = (high << 32) | m_pDevice->MMRegRead32(kChipValueLow);
    return true;
}

bool CSorlenSIDControl::ReadFuseWord(std::uint32_t control, std::uint32_t select,
                                     std::uint32_t* word)
{
    // With control 0x107 and select 0x80 the three writes are 0x87, 0x83 and 0x87: the start bit
    // goes low and then high even if it was set before, and the old select bit is dropped.
    const std::uint32_t line = control & kLineBits;
    const std::uint32_t kept = line & ~kStartBit;
    m_pDevice->MMRegWrite32(kFuseControl, line | select);
    m_pDevice->MMRegWrite32(kFuseControl, kept | select);
    m_pDevice->MMRegWrite32(kFuseControl, kept | select | kStartBit);
    // The limit counts reads, not time; after 20 without the flag the caller's word stays
    // unwritten.
    for (int read = 0; read < kStatusReads; ++read) {
        if ((m_pDevice->MMRegRead32(kFuseStatus) & kFuseDone) != 0) {
            *word = m_pDevice->MMRegRead32(kFuseData);
            return true;
        }
    }
    return false;
}

bool CSorlenSIDControl::ReadSIDFromFuses(std::uint64_t* id)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kFuseControl);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (!ReadFuseWord(control, kLowWordSelect, &low) ||
        !ReadFuseWord(control, kHighWordSelect, &high)) {
        return false;
    }
    *id = (std::uint64_t{high} << 32) | low;
    return true;
}

std::string CSorlenSIDControl::DecodeAsicRevCode(std::uint32_t code)
{
    return ZeroFilledDecimal(code, 2);
}

void CSorlenSIDControl::DecodeFields(std::uint64_t registers, std::uint64_t fuses)
{
    m_fieldValues[0] = EncodeBase37(static_cast<std::uint32_t>(registers));
    const std::uint64_t words[] = {registers, fuses};
    for (std::size_t i = 0; i < std::size(kDecimalFields); ++i) {
        const DecimalField& field = kDecimalFields[i];
        // Shift, then mask: the wafer field has width 5, so its mask is 0x1F, and a value of 7
        // becomes 07.
        const std::uint64_t value =
            (words[field.word] >> field.lowBit) & ((std::uint64_t{1} << field.width) - 1);
        // The revision goes through the virtual decoder, so a derived class can give its own text.
        m_fieldValues[i + 1] = i + 1 == kRevisionField
                                   ? DecodeAsicRevCode(static_cast<std::uint32_t>(value))
                                   : ZeroFilledDecimal(value, field.digits);
    }
}

bool CSorlenSIDControl::ReadSerialID(bool /*force*/)
{
    std::uint64_t registers = 0;
    ReadSIDFromRegisters(&registers);
    for (unsigned i = 0; i < 8; ++i) {
        m_data[i] = static_cast<std::uint8_t>(registers >> (8 * i));
    }
    std::uint64_t fuses = 0;
    // A fuse failure leaves the first eight data bytes updated, but the serial ID, the fields and
    // the read flag as they were.
    if (!ReadSIDFromFuses(&fuses)) {
        return false;
    }
    for (unsigned i = 0; i < 8; ++i) {
        m_data[8 + i] = static_cast<std::uint8_t>(fuses >> (8 * i));
    }
    m_serialID = registers;
    DecodeFields(registers, fuses);
    m_bRead = 1;
    return true;
}
