#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pravik/platform/processor.h"

namespace pravik::sim {

// The simulated processors: their CPUID leaves, their model-specific registers (one set per
// processor) and the affinity masks of the process and of each thread.
class Processors {
public:
    static constexpr std::uint32_t kMaxCount = 64;

    // count 1-64; the process may run on all of them.
    explicit Processors(std::uint32_t count = 1);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_msrs.size()); }

    // Leaf 0 reports the vendor in EBX, EDX, ECX (and the highest basic leaf in EAX unless the
    // leaf is given); leaf 1 reports the running processor's APIC id in EBX bits 31:24.
    void SetVendor(const std::string& vendor);
    void SetLeaf(std::uint32_t leaf, const platform::CpuidRegisters& registers);
    void SetApicId(std::uint32_t processor, std::uint8_t apicId);
    void SetCpuidSupported(bool supported) { m_cpuidSupported = supported; }
    platform::CpuidRegisters Cpuid(std::uint32_t processor, std::uint32_t leaf) const;
    bool CpuidSupported() const { return m_cpuidSupported; }

    // Sets the register on every processor.
    void SetMsr(std::uint32_t index, std::uint64_t value);
    void SetMsr(std::uint32_t processor, std::uint32_t index, std::uint64_t value);
    // Empty for a register the processor does not have.
    std::optional<std::uint64_t> ReadMsr(std::uint32_t processor, std::uint32_t index) const;
    bool WriteMsr(std::uint32_t processor, std::uint32_t index, std::uint64_t value);

    std::uint64_t AllMask() const;
    std::uint64_t ProcessAffinity() const { return m_processMask; }
    // The mask must be a non-empty subset of the processors.
    bool SetProcessAffinity(std::uint64_t mask);
    std::uint64_t ThreadAffinity() const;
    // The mask must be a non-empty subset of the process mask; returns the previous one or 0.
    std::uint64_t SetThreadAffinity(std::uint64_t mask);

private:
    std::string m_vendor = "AuthenticAMD";
    std::map<std::uint32_t, platform::CpuidRegisters> m_leaves;
    std::vector<std::uint8_t> m_apicIds;
    std::vector<std::map<std::uint32_t, std::uint64_t>> m_msrs;
    std::uint64_t m_processMask = 1;
    bool m_cpuidSupported = true;
};

}  // namespace pravik::sim
