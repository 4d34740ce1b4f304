/*
 * Simulates a table of 12-bit words reached through an offset register and a data register. A
 * write of the offset register selects the word and sets how many data reads come back without the
 * valid bit; the data reads then count that number down. A write of the data register changes the
 * word selected last. Accesses that are not four bytes wide are refused in both directions.
 */
#include "pravik/platform/sim/blocks/tcc_window.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint16_t kOffsetRegister = 0xA4;
constexpr std::uint16_t kDataRegister = 0xA8;
constexpr std::uint32_t kOffsetBits = TccWindow::kWords - 1;
constexpr std::uint32_t kReadRequest = 1u << 10;
constexpr std::uint32_t kDataBits = 0xFFF;
constexpr std::uint32_t kDataValid = 1u << 12;
constexpr std::uint32_t kMaxValidAfter = 1000000;

}  // namespace

TccWindow::TccWindow(const nlohmann::json& params, const std::string& where)
{
    CheckObject(params, where, {"words", "valid_after", "valid"});
    for (const auto& [offset, value] :
         NumberMap(ObjectOr(params, "words", where), where + ".words", kOffsetBits)) {
        SetWord(offset, value);
    }
    m_validAfter =
        static_cast<std::uint32_t>(NumberOr(params, "valid_after", where, kMaxValidAfter, 0));
    const std::string valid = TextOr(params, "valid", where, "delayed");
    if (valid != "delayed" && valid != "never") {
        throw MachineError(where + ".valid: one of \"delayed\", \"never\"");
    }
    m_never = valid == "never";
}

void TccWindow::SetWord(std::uint32_t offset, std::uint32_t value)
{
    // Offsets wrap instead of failing: 0x400 lands on word 0. The data write relies on this, since
    // m_offset may still carry the read request in bit 10.
    m_words[offset & kOffsetBits] = value & kDataBits;
}

std::optional<std::uint32_t> TccWindow::Read(PciBus& /*bus*/, std::uint16_t reg, unsigned width)
{
    if (width != 4) {
        return std::nullopt;
    }
    if (reg == kOffsetRegister) {
        return m_offset;
    }
    if (reg != kDataRegister) {
        return 0;
    }
    ++m_dataReads;
    const std::uint32_t word = m_words[m_offset & kOffsetBits];
    // With valid_after 2, the first two reads after a request lack bit 12 and the third has it,
    // though the word's own bits are right in all three. The count runs down even under m_never,
    // so SetNever(false) shows the bit as soon as the count is spent.
    if (m_never || m_pendingReads > 0) {
        if (m_pendingReads > 0) {
            --m_pendingReads;
        }
        return word;
    }
    return word | kDataValid;
}

bool TccWindow::Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width, std::uint32_t value)
{
    if (width != 4) {
        return false;
    }
    if (reg == kOffsetRegister) {
        m_offset = value & (kOffsetBits | kReadRequest);
        // Each request starts the count afresh, even for the same offset. An offset written
        // without bit 10 drops any wait still pending.
        m_pendingReads = (value & kReadRequest) != 0 ? m_validAfter : 0;
    } else if (reg == kDataRegister) {
        SetWord(m_offset, value);
    }
    return true;
}

}  // namespace pravik::sim
