#include "pravik/families/varrow/varrow_sid_control.h"

#include <iterator>
#include <string>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr const char* kFieldNames[] = {"LOT",  "WFR",       "WFRX",     "PBI FT", "PBI WS",
                                       "WFRY", "FDRY",      "FAB",      "YR",     "WK",
                                       "REV",  "CHECKBIT0", "CHECKBIT1"};
constexpr std::uint32_t kDataSize = 16;
constexpr unsigned kWordBytes = 8;

// Word 0: fuse bits 388 to 419 as bits 0-31, 420 to 437 as bits 32-49.
constexpr std::uint32_t kWord0First = 388;
constexpr std::uint32_t kWord0Middle = 419;
constexpr std::uint32_t kWord0Last = 437;
constexpr unsigned kWord0HighBits = 18;
constexpr std::uint32_t kWord1First = 554;
constexpr std::uint32_t kWord1Last = 596;

// A decimal field: which word, its bits and its least digits; the revision code has none.
struct DecimalField {
    unsigned word;
    unsigned lowBit;
    unsigned width;
    int digits;
};
constexpr int kRevisionCode = 0;
constexpr DecimalField kDecimalFields[] = {
    {0, 32, 5, 2}, {0, 37, 8, 3}, {0, 45, 1, 1}, {0, 46, 1, 1}, {1, 0, 8, 3},
    {1, 8, 5, 1},  {1, 13, 6, 2}, {1, 19, 4, 2}, {1, 23, 6, 2}, {1, 29, 12, kRevisionCode},
    {1, 41, 1, 1}, {1, 42, 1, 1},
};

std::uint64_t Bits(std::uint64_t word, unsigned low, unsigned width)
{
    return (word >> low) & ((std::uint64_t{1} << width) - 1);
}

}  // namespace

CVarrowSIDControl::CVarrowSIDControl(CGraphicsDevice* device) : CGVSIDControl(device)
{
    m_numFields = static_cast<std::uint32_t>(std::size(kFieldNames));
    m_fieldNames.assign(std::begin(kFieldNames), std::end(kFieldNames));
    m_fieldValues.assign(m_numFields, std::string());
    m_dataSize = kDataSize;
    m_data.assign(kDataSize, 0);
}

std::uint64_t CVarrowSIDControl::ReadFuses(std::uint32_t firstBit, std::uint32_t lastBit)
{
    CEfuseControl* efuse = m_pDevice->GetEfuseControl();
    std::uint64_t value = 0;
    if (efuse == nullptr || !efuse->ReadEfuseByIndex(firstBit, lastBit, &value)) {
        return 0;
    }
    return value;
}

bool CVarrowSIDControl::ReadSerialIDWord0(std::uint64_t* word)
{
    const std::uint64_t low = ReadFuses(kWord0First, kWord0Middle);
    const std::uint64_t high = Bits(ReadFuses(kWord0Middle + 1, kWord0Last), 0, kWord0HighBits);
    *word = (high << 32) | low;
    return true;
}

bool CVarrowSIDControl::ReadSerialIDWord1(std::uint64_t* word)
{
    *word = ReadFuses(kWord1First, kWord1Last);
    return true;
}

void CVarrowSIDControl::DecodeFields(std::uint64_t word0, std::uint64_t word1)
{
    m_fieldValues[0] = EncodeBase37(static_cast<std::uint32_t>(word0));
    const std::uint64_t words[] = {word0, word1};
    for (std::size_t i = 0; i < std::size(kDecimalFields); ++i) {
        const DecimalField& field = kDecimalFields[i];
        const std::uint64_t value = Bits(words[field.word], field.lowBit, field.width);
        m_fieldValues[i + 1] = field.digits == kRevisionCode
                                   ? DecodeAsicRevCode(static_cast<std::uint32_t>(value))
                                   : ZeroFilledDecimal(value, field.digits);
    }
}

bool CVarrowSIDControl::ReadSerialID(bool force)
{
    if (m_bRead != 0 && !force) {
        return true;
    }
    std::uint64_t words[2] = {};
    ReadSerialIDWord0(&words[0]);
    ReadSerialIDWord1(&words[1]);
    for (unsigned i = 0; i < kDataSize; ++i) {
        m_data[i] = static_cast<std::uint8_t>(words[i / kWordBytes] >> (8 * (i % kWordBytes)));
    }
    DecodeFields(words[0], words[1]);
    m_bRead = 1;
    return true;
}
