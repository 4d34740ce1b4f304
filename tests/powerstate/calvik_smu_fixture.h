#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/platform/sim/calvik/calvik_power_blocks.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/dummy_hwmgr.h"
#include "pravik/powerstate/wattmode.h"
#include "pravik/powerstate/zym_modules.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/power_state_board.h"

// A Calvik APU board with the power-state manager running the dummy back end in the family's
// place, so that the Calvik SMU, thermal and gating functions run on its manager over the
// simulated SMU: the messages it took, its registers behind 0x80/0x81.
namespace pravik::test {

using Values = std::vector<std::uint32_t>;

class CalvikSmuBoard : public testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override
    {
        if (hwMgr != nullptr) {
            EXPECT_EQ(WM_UnInitialize(instance), 1u);
        }
        ZYM_SetModules(nullptr);
    }
    // The board with the SMU parameters ({name: value} of the register model) and the
    // power-state table, the manager initialised.
    void Start(const nlohmann::json& params = nlohmann::json::object(),
               const std::vector<std::uint8_t>& table = ThreeStateTableBytes())
    {
        CalvikBoard board(kCalvikId);
        board.imageBase = kShadowImageBase;
        board.hostBridge = {{"model", "glent_host_bridge"}, {"params", nlohmann::json::object()}};
        for (const auto& [key, value] : params.items()) {
            board.block[key] = value;
        }
        nlohmann::json& tables = board.image->operator[]("dataTables");
        tables[std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable)] =
            sim::FirmwareInfoTable({.defaultEngineClock = 20000, .referenceClock = 10000},
                                   {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200});
        tables["15"] = table;
        // The engine-clock dividers: post divider 12 whatever the clock.
        board.image->operator[]("commandTables")["60"] =
            nlohmann::json::array({"MOVE ps[1], 0x0C000000", "END"});
        m_modules.calvik = ZylDummy_Initialize;
        ZYM_SetModules(&m_modules);
        ASSERT_NE(board.Start(), 0u);
        ASSERT_EQ(InitialiseOnDevice(CalvikBoard::Device(), {}, instance, hwMgr), 1u);
        m_sent = Smu().Log().size();
    }
    static sim::Mailbox& Smu()
    {
        return CalvikBoard::Registers().Blocks<sim::CalvikPowerBlocks>().Smu();
    }
    static sim::IndexedStore& SmuRegisters()
    {
        return CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu();
    }
    static std::uint32_t Register(std::uint32_t index)
    {
        return CalvikBoard::Registers().ReadRegister(index * 4, "direct");
    }
    static void SetRegister(std::uint32_t index, std::uint32_t value)
    {
        CalvikBoard::Registers().Poke(index * 4, value);
    }
    // The messages the SMU took since start-up (or the last Forget), in order.
    Values Messages() const
    {
        Values ids;
        for (std::size_t i = m_sent; i < Smu().Log().size(); ++i) {
            ids.push_back(Smu().Log()[i].message);
        }
        return ids;
    }
    void Forget() { m_sent = Smu().Log().size(); }

    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;

private:
    ZYM_Modules m_modules = ZYM_BuiltInModules;
    std::size_t m_sent = 0;
};

}  // namespace pravik::test
