// The Glent host bridge model: NBMISC behind configuration 0x60/0x64 with the index's write
// enable, the SMU configuration cells behind NBMISC 0x4D/0x4E with the request toggle, the
// service status cell, the BIOS service request behind the SMU pair 0xB8/0xBC and the north
// bridge's functions 3 and 6.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr sim::PciLocation kHostBridge{0, 0, 0, 0};

nlohmann::json BridgeMachine(const nlohmann::json& params, std::uint8_t device = 0)
{
    nlohmann::json bridge = sim::HostBridgeFunction(0x1022, 0x1705).Build();
    bridge["device"] = device;
    bridge["model"] = "glent_host_bridge";
    bridge["params"] = params;
    return {{"pci", nlohmann::json::array({bridge})}};
}

class GlentHostBridgeTest : public ::testing::Test {
protected:
    void Start(const nlohmann::json& params = nlohmann::json::object())
    {
        m_machine = &InstallTestMachine(BridgeMachine(params));
    }
    void WriteNbmisc(std::uint32_t index, std::uint32_t value)
    {
        m_machine->Pci().Write(kHostBridge, 0x60, 4, index | 0x80);
        m_machine->Pci().Write(kHostBridge, 0x64, 4, value);
    }
    std::uint32_t ReadNbmisc(std::uint32_t index)
    {
        m_machine->Pci().Write(kHostBridge, 0x60, 4, index);
        return m_machine->Pci().Read(kHostBridge, 0x64, 4);
    }
    sim::GlentHostBridge& Bridge() { return sim::GlentHostBridge::Of(*m_machine); }

    sim::Machine* m_machine = nullptr;
};

TEST_F(GlentHostBridgeTest, DataWriteNeedsTheIndexWriteEnable)
{
    Start();
    m_machine->Pci().Write(kHostBridge, 0x60, 4, 0x10);
    m_machine->Pci().Write(kHostBridge, 0x64, 4, 0x55);
    EXPECT_EQ(Bridge().Nbmisc(0x10), 0u);
    WriteNbmisc(0x10, 0x55);
    EXPECT_EQ(ReadNbmisc(0x10), 0x55u);
    EXPECT_EQ(ReadNbmisc(0x90), 0x55u);
}

// Only a write that inverts bit 24 is a request; a read request fills 0x4E with two cells.
TEST_F(GlentHostBridgeTest, SmuRequestsFollowTheToggle)
{
    Start({{"smu_cells", {{"9", "0x1111"}, {"10", "0x2222"}}}});
    WriteNbmisc(0x4D, 0x03091234);
    EXPECT_EQ(Bridge().SmuCell(9), 0x1234u);
    WriteNbmisc(0x4D, 0x03095678);
    EXPECT_EQ(Bridge().SmuCell(9), 0x1234u);
    WriteNbmisc(0x4D, 0x00090000);
    EXPECT_EQ(ReadNbmisc(0x4E), 0x22221234u);
}

TEST_F(GlentHostBridgeTest, ServiceStatusIsTheModels)
{
    Start();
    EXPECT_EQ(Bridge().SmuCell(4), 0x4u);
    WriteNbmisc(0x4D, 0x03040000);
    EXPECT_EQ(Bridge().SmuCell(4), 0x4u);
    WriteNbmisc(0x4D, 0x02030000 | (5u << 3) | 1u);
    EXPECT_EQ(Bridge().SmuCell(4), 0x6u);
    EXPECT_EQ(Bridge().Services(), std::vector<std::uint32_t>{5});
    WriteNbmisc(0x4D, 0x03030000);
    EXPECT_EQ(Bridge().SmuCell(4), 0x4u);
}

struct PairServiceCase {
    const char* smuService;
    std::uint32_t request;
    std::uint32_t status;
    std::uint32_t statusAfter;  // after the request
    std::vector<std::uint32_t> services;
};

class GlentHostBridgePairService : public GlentHostBridgeTest,
                                   public ::testing::WithParamInterface<PairServiceCase> {
protected:
    void WriteSmu(std::uint32_t address, std::uint32_t value)
    {
        m_machine->Pci().Write(kHostBridge, 0xB8, 4, address);
        m_machine->Pci().Write(kHostBridge, 0xBC, 4, value);
    }
    std::uint32_t ReadSmu(std::uint32_t address)
    {
        m_machine->Pci().Write(kHostBridge, 0xB8, 4, address);
        return m_machine->Pci().Read(kHostBridge, 0xBC, 4);
    }
};

// A write of the request that inverts bit 0 asks for the service in bits 16:1; one that keeps
// bit 0 asks for none. Done (status bit 0) shows beside ready (bit 1) unless the SMU never
// answers.
TEST_P(GlentHostBridgePairService, RequestsTheServiceOnTheToggle)
{
    const PairServiceCase& test = GetParam();
    Start({{"smu_pair", nlohmann::json::object()}, {"smu_service", test.smuService}});
    EXPECT_EQ(ReadSmu(test.status), 0x2u);
    WriteSmu(test.request, (28u << 1) | 1u);
    WriteSmu(test.request, (29u << 1) | 1u);
    EXPECT_EQ(ReadSmu(test.status), test.statusAfter);
    EXPECT_EQ(ReadSmu(test.request), (29u << 1) | 1u);
    EXPECT_EQ(Bridge().Services(), test.services);
}

INSTANTIATE_TEST_SUITE_P(
    Generations, GlentHostBridgePairService,
    ::testing::Values(PairServiceCase{"answers", 0xE0003000, 0xE0003004, 0x3, {28}},
                      PairServiceCase{"answers", 0xC2100000, 0xC2100004, 0x3, {28}},
                      PairServiceCase{"never", 0xE0003000, 0xE0003004, 0x2, {}}));

TEST_F(GlentHostBridgeTest, NorthbridgeFunctionsReadBackAndTraceWrites)
{
    Start({{"d18f3", {{"0xD4", "0x50"}}}});
    EXPECT_EQ(m_machine->Pci().Read({0, 0, 0x18, 3}, 0xD4, 4), 0x50u);
    m_machine->Pci().Write({0, 0, 0x18, 6}, 0x90, 4, 0x2C00);
    EXPECT_EQ(Bridge().D18(6, 0x90), 0x2C00u);
    EXPECT_EQ(TraceLines("d18 WRITE function=6 reg=0x90 value=0x2C00").size(), 1u);
}

TEST(GlentHostBridge, SitsAtTheHostBridgeOnly)
{
    EXPECT_THROW(InstallTestMachine(BridgeMachine(nlohmann::json::object(), 1)), sim::MachineError);
    EXPECT_THROW(InstallTestMachine(BridgeMachine({{"smu_service", "sometimes"}})),
                 sim::MachineError);
}

}  // namespace
}  // namespace pravik::test
