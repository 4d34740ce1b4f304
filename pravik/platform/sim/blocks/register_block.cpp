/*
 * Keeps a block's claims as a list of inclusive runs in the order they were made, and answers from
 * it whether an offset is served and where two blocks collide. The runs are neither sorted nor
 * checked against each other, so the lookups here go through the list rather than searching by
 * order.
 */
#include "pravik/platform/sim/blocks/register_block.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace pravik::sim {

bool RegisterBlock::Serves(std::uint32_t offset) const
{
    return std::any_of(m_claims.begin(), m_claims.end(), [offset](const Run& run) {
        return offset >= run.first && offset <= run.last;
    });
}

std::optional<std::uint32_t> RegisterBlock::SharedOffset(const RegisterBlock& other) const
{
    std::optional<std::uint32_t> lowest;
    for (const Run& mine : m_claims) {
        for (const Run& theirs : other.m_claims) {
            const std::uint32_t first = std::max(mine.first, theirs.first);
            // Two inclusive runs overlap when the larger first is not above the smaller last:
            // 0x10-0x20 and 0x18-0x30 give 0x18 <= 0x20, so 0x18 is shared.
            if (first <= std::min(mine.last, theirs.last) && (!lowest || first < *lowest)) {
                lowest = first;
            }
        }
    }
    return lowest;
}

std::string RegisterBlock::Name() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const std::string full = status == 0 ? demangled.get() : mangled;
    const std::size_t scope = full.rfind("::");
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

void RegisterBlock::Claim(std::uint32_t first, std::uint32_t last)
{
    // Only the latest run can grow, by a claim that starts one dword after it: 0x10 then 0x14
    // become one run, 0x14 then 0x10 stay two.
    if (!m_claims.empty() && m_claims.back().last + 4 == first) {
        m_claims.back().last = last;
        return;
    }
    m_claims.push_back({first, last});
}

void RegisterBlock::ClaimAll(const RegisterBlock& other)
{
    for (const Run& run : other.m_claims) {
        Claim(run.first, run.last);
    }
}

}  // namespace pravik::sim
