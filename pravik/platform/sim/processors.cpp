/*
 * Answers CPUID, MSR and affinity requests from tables that the setters fill. The processor count
 * fixed at construction bounds the processor numbers and the masks. Thread masks live in
 * thread-local storage and fall back to the process mask until a thread sets its own.
 */
#include "pravik/platform/sim/processors.h"

#include <algorithm>

namespace pravik::sim {

namespace {

// Each thread's affinity on the simulated machine; 0 stands for the process mask.
thread_local std::uint64_t t_threadMask = 0;

// Packs up to four characters with the first in the lowest byte, so "Auth" becomes 0x68747541;
// positions past the end of a short vendor stay zero.
std::uint32_t VendorWord(const std::string& vendor, std::size_t at)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && at + i < vendor.size(); ++i) {
        word |= std::uint32_t{static_cast<std::uint8_t>(vendor[at + i])} << (8 * i);
    }
    return word;
}

}  // namespace

// A count of 0 becomes 1 and 100 becomes 64. m_msrs takes its size from m_apicIds, which must
// therefore stay declared before it.
Processors::Processors(std::uint32_t count)
    : m_apicIds(std::clamp<std::uint32_t>(count, 1, kMaxCount)), m_msrs(m_apicIds.size())
{
    for (std::size_t i = 0; i < m_apicIds.size(); ++i) {
        m_apicIds[i] = static_cast<std::uint8_t>(i);
    }
    m_processMask = AllMask();
}

void Processors::SetVendor(const std::string& vendor)
{
    m_vendor = vendor;
}

void Processors::SetLeaf(std::uint32_t leaf, const platform::CpuidRegisters& registers)
{
    m_leaves[leaf] = registers;
}

void Processors::SetApicId(std::uint32_t processor, std::uint8_t apicId)
{
    // A processor number out of range is ignored.
    if (processor < m_apicIds.size()) {
        m_apicIds[processor] = apicId;
    }
}

platform::CpuidRegisters Processors::Cpuid(std::uint32_t processor, std::uint32_t leaf) const
{
    const auto given = m_leaves.find(leaf);
    platform::CpuidRegisters registers = given == m_leaves.end() ? platform::CpuidRegisters{} : given->second;
    if (leaf == 0) {
        if (given == m_leaves.end()) {
            // The entry before the first extended leaf is the highest basic one: with leaves 1, 5
            // and 0x80000001 given, EAX is 5. It is at least 1, because leaf 1 is answered with
            // the APIC id even when not given.
            const auto lastBasic = m_leaves.lower_bound(0x80000000u);
            registers.eax = lastBasic == m_leaves.begin() ? 1 : std::max<std::uint32_t>(1, std::prev(lastBasic)->first);
        }
        // The vendor replaces these three registers even in a given leaf 0, of which only EAX
        // survives.
        registers.ebx = VendorWord(m_vendor, 0);
        registers.edx = VendorWord(m_vendor, 4);
        registers.ecx = VendorWord(m_vendor, 8);
    }
    if (leaf == 1 && processor < m_apicIds.size()) {
        // Only the top byte is replaced, so the other bits of a given leaf 1 stay as set.
        registers.ebx = (registers.ebx & 0x00FFFFFFu) | (std::uint32_t{m_apicIds[processor]} << 24);
    }
    return registers;
}

void Processors::SetMsr(std::uint32_t index, std::uint64_t value)
{
    for (auto& registers : m_msrs) {
        registers[index] = value;
    }
}

void Processors::SetMsr(std::uint32_t processor, std::uint32_t index, std::uint64_t value)
{
    if (processor < m_msrs.size()) {
        m_msrs[processor][index] = value;
    }
}

std::optional<std::uint64_t> Processors::ReadMsr(std::uint32_t processor, std::uint32_t index) const
{
    if (processor >= m_msrs.size()) {
        return std::nullopt;
    }
    const auto found = m_msrs[processor].find(index);
    return found == m_msrs[processor].end() ? std::nullopt : std::optional<std::uint64_t>(found->second);
}

bool Processors::WriteMsr(std::uint32_t processor, std::uint32_t index, std::uint64_t value)
{
    if (processor >= m_msrs.size()) {
        return false;
    }
    const auto found = m_msrs[processor].find(index);
    // A write does not create a register; only SetMsr does, so an unknown index fails here just as
    // it reads empty.
    if (found == m_msrs[processor].end()) {
        return false;
    }
    found->second = value;
    return true;
}

std::uint64_t Processors::AllMask() const
{
    // Four processors give 0xF; 64 need their own case, as a shift by 64 is undefined.
    return m_msrs.size() >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m_msrs.size()) - 1;
}

bool Processors::SetProcessAffinity(std::uint64_t mask)
{
    // With four processors 0x10 is refused outright, not trimmed to the valid bits.
    if (mask == 0 || (mask & ~AllMask()) != 0) {
        return false;
    }
    m_processMask = mask;
    return true;
}

std::uint64_t Processors::ThreadAffinity() const
{
    // A thread without its own mask follows later changes of the process mask.
    return t_threadMask == 0 ? m_processMask : t_threadMask;
}

std::uint64_t Processors::SetThreadAffinity(std::uint64_t mask)
{
    if (mask == 0 || (mask & ~m_processMask) != 0) {
        // 0 can signal failure because neither mask in force is ever zero on success.
        return 0;
    }
    // Read before the overwrite; on a thread's first call this is the process mask.
    const std::uint64_t previous = ThreadAffinity();
    t_threadMask = mask;
    return previous;
}

}  // namespace pravik::sim
