#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "tests/powerstate/dummy_manager_fixture.h"

// The manager over a simulated Varrow device with a Hirvale private record in the back end's
// place, the Hirvale SMC (RAM and own words behind 0x80/0x81, mailbox 0x94/0x95) and dependency
// tables the test gives. The video BIOS answers command 60 with divider id 3, feedback 0x14ABC,
// reference divider 1 and VCO multiplier 2, command 70 with feedback 0x123ABC, DLL speed 0x0A,
// post divider 3, VCO mode 2 with the YCLK select and bandwidth 0x5C, and command 63 leaves the
// request in the DRAM timing registers 0x9DD/0x9DE.
namespace pravik::test {

inline constexpr std::uint32_t kHirvaleDpmTable = 0x3F000;
inline constexpr std::uint32_t kHirvaleArbTable = 0x3F900;
inline constexpr std::uint32_t kHirvaleMcTable = 0x3FB40;

class HirvaleDpmManager : public DummyManager {
protected:
    static sim::VbiosImageBuilder Image();
    void StartHirvale(const sim::VbiosImageBuilder& image = Image());
    void TearDown() override;

    // A counted table of the entries, kept for the test's run.
    template <class Table, class Entry>
    Table* Counted(const std::vector<Entry>& entries)
    {
        std::vector<std::uint32_t>& words =
            m_tables.emplace_back(1 + entries.size() * sizeof(Entry) / 4);
        words[0] = static_cast<std::uint32_t>(entries.size());
        if (!entries.empty()) {
            std::memcpy(words.data() + 1, entries.data(), entries.size() * sizeof(Entry));
        }
        return reinterpret_cast<Table*>(words.data());
    }
    ZYM_ClockVoltageDependencyTable* Dependency(const std::vector<ZYM_ClockVoltageEntry>& entries)
    {
        return Counted<ZYM_ClockVoltageDependencyTable>(entries);
    }
    ZYM_DynamicStateInformation& Info() { return Manager()->dynamicStateInformation; }
    // Dependency tables of two distinct SCLK levels (30000/900 mV, 60000/1000 mV), two MCLK
    // levels, leakages, one QVX, QVN and SAMU entry each, both PCIe ranges.
    void GiveTables();

    std::uint32_t Ram(std::uint32_t address) { return smc->Memory().Read(address); }
    std::vector<std::uint8_t> RamBytes(std::uint32_t address, std::uint32_t count);
    std::uint32_t Reg(std::uint32_t index) { return Device().MMRegRead32(index); }
    void SetReg(std::uint32_t index, std::uint32_t value) { Device().MMRegWrite32(index, value); }
    void RunSmc();
    std::vector<std::uint32_t> Messages();
    const std::uint8_t* DpmImage() const { return data->dpm.smcDpmTable; }
    static std::uint32_t Be16(const std::uint8_t* bytes) { return bytes[0] << 8 | bytes[1]; }
    static std::uint32_t Be32(const std::uint8_t* bytes)
    {
        return static_cast<std::uint32_t>(Be16(bytes)) << 16 | Be16(bytes + 2);
    }

    std::unique_ptr<ZylHirvalePrivateData> data = std::make_unique<ZylHirvalePrivateData>();
    sim::Mailbox* smc = nullptr;

private:
    ZYM_HwMgr m_saved{};
    std::deque<std::vector<std::uint32_t>> m_tables;
};

}  // namespace pravik::test
