#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/platform/sim/calvik/calvik_power_blocks.h"
#include "pravik/platform/sim/calvik/calvik_thermal_blocks.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/calvik_power_board.h"

// The Calvik back end on the Calvik board with its SMU at hand: the messages it took since a
// mark, its registers behind the index/data pair, the mailbox's scripts and effects.
namespace pravik::test {

using Values = std::vector<std::uint32_t>;
using Keys = std::vector<std::pair<const char*, std::uint32_t>>;

class CalvikSmuBoard : public CalvikBoardBackEnd, public testing::Test {
protected:
    void SetUp() override { StartSmu(); }
    void TearDown() override
    {
        if (hwMgr != nullptr) {
            EXPECT_EQ(WM_UnInitialize(instance), 1u);
            hwMgr = nullptr;
        }
    }
    // The board with parameters of its register model, the table and the keys; the engine-clock
    // dividers answer post divider 12 in the answer's top byte as well.
    void StartSmu(const nlohmann::json& params = nlohmann::json::object(),
                  const sim::WattmodeTable& table = CalvikBoardTable(), const Keys& keys = {})
    {
        CalvikBoard board = CalvikPowerBoard(table);
        for (const auto& [key, value] : params.items()) {
            board.block[key] = value;
        }
        board.image->operator[]("commandTables")["60"] =
            nlohmann::json::array({"MOVE ps[1], 0x0C000C00", "END"});
        ASSERT_NE(board.Start(), 0u);
        ASSERT_EQ(Initialise(keys), 1u);
        ASSERT_NE(hwMgr, nullptr);
        Forget();
    }
    static sim::Mailbox& SmuBox() { return Smu().SmuMailbox(); }
    static sim::IndexedStore& SmuRegisters()
    {
        return CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu();
    }
    static sim::CalvikThermalBlocks& Thermal()
    {
        return CalvikBoard::Registers().Blocks<sim::CalvikThermalBlocks>();
    }
    static void SetRegister(std::uint32_t index, std::uint32_t value)
    {
        CalvikBoard::Registers().Poke(index * 4, value);
    }
    // The messages the SMU took since the last mark, in order.
    Values NewMessages() const
    {
        Values ids;
        for (std::size_t i = m_sent; i < SmuBox().Log().size(); ++i) {
            ids.push_back(SmuBox().Log()[i].message);
        }
        return ids;
    }
    void Forget() { m_sent = SmuBox().Log().size(); }

private:
    std::size_t m_sent = 0;
};

}  // namespace pravik::test
