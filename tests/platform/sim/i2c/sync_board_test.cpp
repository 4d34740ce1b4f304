// The synchronisation board and the EEPROM as machine files describe them: content kept in
// state files from one machine to the next and shared by the processes on them, and the
// board's options checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "pravik/platform/sim/i2c/sync_board.h"
#include "pravik/platform/sim/machine_error.h"
#include "tests/platform/sim/sim_gpu_fixture.h"
#include "tests/support/helper_process.h"
#include "tests/support/i2c_master.h"

namespace pravik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using nlohmann::json;

constexpr std::uint32_t kLine = 9;

json Chips(const json& chips)
{
    return {{"i2c", {{std::to_string(kLine), {{"chips", chips}}}}}};
}

json StatefulChips(const char* eepromBytes)
{
    return Chips(
        json::array({{{"chip", "sync_board"}, {"address", "0xE0"}, {"state", "board.state"}},
                     {{"chip", "eeprom_24cxx"},
                      {"address", "0xA0"},
                      {"bytes", {{"0", eepromBytes}}},
                      {"state", "nv/eeprom.state"}}}));
}

std::string Refusal(const json& params)
{
    try {
        SimGpu gpu(params);
    } catch (const sim::MachineError& error) {
        return error.what();
    }
    return "<accepted>";
}

// What one machine wrote, the next machine on the same state files holds; the EEPROM's start
// bytes only fill a new file.
TEST(NonVolatileChips, ContentCarriesToTheNextMachine)
{
    const Bytes page = {1, 2, 3, 4};
    {
        SimGpu gpu(StatefulChips("01 02"));
        gpu.Model().I2C().ChipAt<sim::SyncBoard>(kLine, 0xE0)->Flash().LoadPage(7, page);
        I2CMaster master(*gpu.Model().I2C().Line(kLine));
        ASSERT_EQ(master.Write(0xA0, {0x10, 0x5A}), I2CMaster::Status::kAck);
    }
    SimGpu next(StatefulChips("07 07"));
    const auto flash = next.Model().I2C().ChipAt<sim::SyncBoard>(kLine, 0xE0)->Flash().Page(7);
    EXPECT_EQ(Bytes(flash.begin(), flash.begin() + 4), page);
    const auto memory = next.Model().I2C().ChipAt<sim::Eeprom24Cxx>(kLine, 0xA0)->Contents();
    EXPECT_EQ(memory[0], 0x01) << "the state file, not the start bytes";
    EXPECT_EQ(memory[0x10], 0x5A);
}

Bytes PageStart(SimGpu& gpu, std::uint32_t page)
{
    const auto bytes = gpu.Model().I2C().ChipAt<sim::SyncBoard>(kLine, 0xE0)->Flash().Page(page);
    return Bytes(bytes.begin(), bytes.begin() + 4);
}

// Another process runs on the same state files at the same time: each starts, sees at its next
// START what the other wrote, and what both wrote to either chip is there for the next machine.
TEST(NonVolatileChips, TwoProcessesShareTheChipsContent)
{
    using MasterStatus = I2CMaster::Status;
    const Bytes theirPage = {1, 2, 3, 4};
    const Bytes myPage = {5, 6, 7, 8};
    SimGpu mine(StatefulChips("01"));
    HelperProcess other([&theirPage] {
        static SimGpu gpu(StatefulChips("01"));
        gpu.Model().I2C().ChipAt<sim::SyncBoard>(kLine, 0xE0)->Flash().LoadPage(7, theirPage);
        I2CMaster master(*gpu.Model().I2C().Line(kLine));
        return master.Write(0xA0, {0x10, 0x5A}) == MasterStatus::kAck;
    });
    ASSERT_TRUE(other.Ready());

    I2CMaster master(*mine.Model().I2C().Line(kLine));
    Bytes read;
    ASSERT_EQ(master.WriteRead(0xA0, {0x10}, 1, &read), MasterStatus::kAck);
    EXPECT_EQ(read, Bytes{0x5A});
    ASSERT_EQ(master.Write(0xA0, {0x20, 0x6B}), MasterStatus::kAck);
    EXPECT_EQ(PageStart(mine, 7), Bytes(4, 0xFF)) << "no START on the board yet";
    master.Write(0xE0, {});
    EXPECT_EQ(PageStart(mine, 7), theirPage);
    mine.Model().I2C().ChipAt<sim::SyncBoard>(kLine, 0xE0)->Flash().LoadPage(9, myPage);
    other.Release();

    SimGpu next(StatefulChips("07"));
    EXPECT_EQ(PageStart(next, 7), theirPage);
    EXPECT_EQ(PageStart(next, 9), myPage);
    const auto memory = next.Model().I2C().ChipAt<sim::Eeprom24Cxx>(kLine, 0xA0)->Contents();
    EXPECT_EQ(memory[0x10], 0x5A);
    EXPECT_EQ(memory[0x20], 0x6B);
}

TEST(DisplayLineChips, AnEntryThatIsNoObjectIsRefusedWithItsPlace)
{
    EXPECT_THAT(Refusal(Chips(json::array({5}))),
                testing::HasSubstr(".i2c.9.chips[0]: expected an object"));
}

TEST(SyncBoardOptions, MisspeltOrMalformedKnobsAreRefused)
{
    const auto board = [](const json& options) {
        json chip = {{"chip", "sync_board"}, {"address", "0xE0"}};
        chip.update(options);
        return Chips(json::array({chip}));
    };
    EXPECT_EQ(Refusal(board({{"density_code", 7},
                             {"never_ready", false},
                             {"nak_start_after", 9},
                             {"fail_status_reads", {{"skip", 1}, {"count", 2}}},
                             {"fail_program_pages", {1024, "0x7FF"}},
                             {"flip_on_read", {{{"page", 1}, {"byte", 263}, {"mask", "0x80"}}}}})),
              "<accepted>");
    for (const json& bad :
         {json{{"never_redy", true}}, json{{"density_code", 16}},
          json{{"fail_program_pages", {2048}}}, json{{"fail_status_reads", {{"after", 1}}}},
          json{{"flip_on_read", {{{"page", 1}, {"byte", 264}, {"mask", 1}}}}},
          json{{"flip_on_read", {{{"page", 1}, {"mask", 1}}}}}, json{{"state", ""}}}) {
        EXPECT_THAT(Refusal(board(bad)), testing::HasSubstr(".i2c.9.chips[0]")) << bad.dump();
    }
}

}  // namespace
}  // namespace pravik::test
