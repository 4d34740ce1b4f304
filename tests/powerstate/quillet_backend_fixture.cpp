/*
 * Puts a back end on a simulated board and reads back what it left in SMC RAM. A test builds an
 * image with BackEndImage and passes it to StartBackEnd, which prepares the registry and
 * registers, starts the manager and collects the power-state entries. The RAM readers go through
 * the SMC that StartBackEnd adds, so they need it to have run first.
 */
#include "tests/powerstate/quillet_backend_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

// Dividers of command 60: reference code 3, post divider 2, feedback integer 40.
constexpr const char* kDividerSource = "MOVE ps[0], 0x00280000\nMOVE ps[1], 0x00000203\nEND\n";
constexpr const char* kMemorySettingsSource =
    "MOVE reg[0xA28], ps[0]\nMOVE reg[0x9DD], ps[1]\nEND\n";
// Bits 15:8 of ps[0] pick the answer: 2 gives the mask, 1 the SMIO word, and other values put 1200
// in the upper half. The smio branch must copy the upper half down before overwriting it:
// 0x03B60100, a request for 950 mV, becomes 0x00A003B6.
constexpr const char* kQuilletBackendSetVoltageSource =
    "COMPARE ps[0][15:8], 2\nJUMP_EQ mask\n"
    "COMPARE ps[0][15:8], 1\nJUMP_EQ smio\n"
    "MOVE ps[0][31:16], 1200\nEND\n"
    "mask:\nMOVE ps[0], 0x00000700\nEND\n"
    "smio:\nMOVE ps[0][15:0], ps[0][31:16]\nMOVE ps[0][31:16], 0xA0\nEND\n";

}  // namespace

sim::VbiosImageBuilder QuilletBackEnd::BackEndImage(const std::vector<std::uint8_t>& wattmodeTable,
                                                    const std::vector<std::uint8_t>& vramInfo)
{
    sim::VoltageObjectV2 vddc{.type = sim::kVbiosVDDC, .control = {}, .entries = {}};
    for (const std::uint16_t millivolts : {900, 950, 1000, 1100}) {
        // The size is taken before the push, so 900 mV is entry 0 and 1100 mV entry 3.
        vddc.entries.push_back({static_cast<std::uint16_t>(vddc.entries.size()), millivolts});
    }
    sim::VbiosImageBuilder image = BaseImage(wattmodeTable);
    image
        .SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                      sim::VoltageObjectInfoTable(2, 1, {sim::VoltageObjectBytes(vddc)}))
        .SetDataTable(28, vramInfo)
        .SetCommandTableSource(60, kDividerSource)
        .SetCommandTableSource(63, kMemorySettingsSource)
        .SetCommandTableSource(67, kQuilletBackendSetVoltageSource);
    return image;
}

void QuilletBackEnd::StartBackEnd(std::uint16_t deviceId, const sim::VbiosImageBuilder& image,
                                  const Keys& keys, std::uint32_t entries)
{
    StartManager(deviceId, image);
    // Written ahead of the caller's keys, so an entry of the same name in keys is written later.
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
    for (const auto& [key, value] : keys) {
        GetRegistryStore(0)->WriteValue(key.c_str(), value);
    }
    GpuOn().Poke(Byte(0xA80), 0x50000000);  // GDDR5
    for (std::uint32_t i = 0; i < ZYM_SavedClockRegisters; ++i) {
        // The patterns differ by register, 0x01010101 for the first and 0x02020202 for the second,
        // so mixed-up registers show.
        GpuOn().Poke(Byte(ZYM_SavedClockRegisterIndices[i]), 0x01010101u * (i + 1));
    }
    smc = &AddJostraSmc();
    sequencer = &GpuOn().AddBlock<sim::CommandAcknowledge>(
        GpuOn(), sim::CommandAcknowledge::Layout{Byte(0xA9A), 0xFF, 8});
    sequencer->SetChanges(5, {{.offset = Byte(0xA7D), .clear = 1u << 16}});
    sequencer->SetChanges(6, {{.offset = Byte(0xA7D), .set = 1u << 16}});
    firmwareLoaded = &GpuOn().AddBlock<sim::Handshake>(
        GpuOn(), sim::ActiveMachine()->Clock(),
        sim::Handshake::Layout{Byte(0xA32), 1, Byte(0xA74), 1u << 8}, sim::HandshakeDelay{2, 0});
    // Keys, register values and blocks are set up before this call so that start-up finds them. A
    // failed ASSERT leaves only this function, not the calling test.
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ASSERT_NE(Manager(), nullptr);
    for (std::uint32_t i = 0; i < entries; ++i) {
        WM_Result result = 0;
        states.push_back(Entry(i, &result));
        ASSERT_EQ(result, 1u);
    }
}

std::vector<std::uint8_t> QuilletBackEnd::Ram(std::uint32_t address, std::uint32_t count)
{
    return sim::SmcRamBytes(*smc, address, count);
}

std::uint32_t QuilletBackEnd::RamWord(std::uint32_t address)
{
    const std::vector<std::uint8_t> bytes = Ram(address, 4);
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint32_t QuilletBackEnd::LevelWord(std::uint32_t state, std::uint32_t level,
                                        std::uint32_t offset)
{
    // The 4 skips the flags word ahead of the levels: driver state 744, level 1, offset 0 is
    // 0x7000 + 744 + 4 + 92 = 0x7348.
    return RamWord(kSmcStateTable + state + 4 + level * kSmcLevelSize + offset);
}

std::uint8_t QuilletBackEnd::LevelByte(std::uint32_t state, std::uint32_t level,
                                       std::uint32_t offset)
{
    return Ram(kSmcStateTable + state + 4 + level * kSmcLevelSize + offset, 1)[0];
}

void QuilletBackEnd::ExpectNoFailedChecks()
{
    std::vector<std::string> failures = LogLines("has failed");
    // Only the "has failed" lines are filtered; an "is false" line counts even if it mentions an
    // interrupt.
    std::erase_if(failures, [](const std::string& line) {
        return line.find("interrupt.") != std::string::npos;
    });
    EXPECT_THAT(failures, testing::IsEmpty());
    EXPECT_THAT(LogLines("is false"), testing::IsEmpty());
}

}  // namespace pravik::test
