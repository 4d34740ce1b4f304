// State files of non-volatile chips: created with the first content, shared by their holders
// under a lock that each write takes, and refused whole when they are not the chip's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "pravik/platform/problems.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/state_file.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using sim::StateFile;
using testing::HasSubstr;

const Bytes kErased(64, 0xFF);

Bytes FileBytes(const std::string& path)
{
    Bytes bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, platform::kNoSizeLimit, &bytes, nullptr)) << path;
    return bytes;
}

std::string RefusalOf(const std::string& path)
{
    try {
        StateFile file(path, "sync_board", kErased, "chips[0].state");
    } catch (const sim::MachineError& error) {
        return error.what();
    }
    return "<accepted>";
}

TEST(StateFile, FirstUseCreatesTheFileThatTheNextHolderReads)
{
    {
        StateFile file("nv/board.state", "sync_board", kErased, "chips[0].state");
        EXPECT_EQ(file.Content(), kErased);
        Bytes header = FileBytes("nv/board.state");
        ASSERT_EQ(header.size(), StateFile::kHeaderSize + kErased.size());
        header.resize(StateFile::kHeaderSize);
        EXPECT_EQ(header,
                  (Bytes{'P', 'R', 'A', 'V', 'I', 'K', 'N', 'V', 1,   0,   0, 0, 64, 0, 0, 0,
                         's', 'y', 'n', 'c', '_', 'b', 'o', 'a', 'r', 'd', 0, 0, 0,  0, 0, 0}));
        Bytes written = kErased;
        written[5] = 0x12;
        file.Save(written);
    }
    StateFile next("nv/board.state", "sync_board", kErased, "chips[0].state");
    EXPECT_EQ(next.Content()[5], 0x12);
    EXPECT_EQ(next.Content().size(), kErased.size());
}

Bytes With(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

std::vector<std::string> g_problems;

void KeepProblem(const std::string& text)
{
    g_problems.push_back(text);
}

// Holders share the file: each sees what another wrote when it looks again, and changes that
// two holders made to different bytes both land, each over what the other wrote.
TEST(StateFile, HoldersShareTheFileAndKeepEachOthersWrites)
{
    StateFile first("board.state", "sync_board", kErased, "chips[0].state");
    StateFile second("board.state", "sync_board", kErased, "chips[1].state");
    EXPECT_EQ(first.Save(With(kErased, 1, 0x11)), std::nullopt) << "nothing else changed";
    EXPECT_EQ(second.Refresh(kErased), With(kErased, 1, 0x11));
    EXPECT_EQ(second.Refresh(With(kErased, 1, 0x11)), std::nullopt) << "seen already";

    const Bytes firstHeld = With(With(kErased, 1, 0x11), 2, 0x22);
    EXPECT_EQ(first.Save(firstHeld), std::nullopt);
    const Bytes secondHeld = With(With(kErased, 1, 0x11), 3, 0x33);
    const Bytes both = With(firstHeld, 3, 0x33);
    EXPECT_EQ(second.Save(secondHeld), both) << "saved without looking first";
    EXPECT_EQ(first.Refresh(With(firstHeld, 4, 0x44)), With(both, 4, 0x44))
        << "a change not saved yet is kept";
    EXPECT_EQ(FileBytes("board.state"), StateFile::Encode("sync_board", both));
}

// A lock that another holder keeps is given up on after the wait: a new holder is refused
// with the state file and the lock named.
TEST(StateFile, ANewHolderGivesUpALockKeptByAnotherAfterTheWait)
{
    platform::FileLock other;
    ASSERT_TRUE(other.Acquire("board.state.lock", nullptr));
    EXPECT_EQ(RefusalOf("board.state"),
              "chips[0].state: board.state: lock board.state.lock: in use by another process "
              "for 1000 ms");
}

// A save that cannot have the lock leaves an Error line and the file as it was; the change
// lands with the next save.
TEST(StateFile, ASaveThatCannotHaveTheLockLandsWithTheNextSave)
{
    StateFile holder("board.state", "sync_board", kErased, "chips[0].state");
    platform::FileLock other;
    ASSERT_TRUE(other.Acquire("board.state.lock", nullptr));
    platform::SetProblemSink(&KeepProblem);
    EXPECT_EQ(holder.Save(With(kErased, 7, 0x77)), std::nullopt);
    EXPECT_THAT(g_problems, testing::ElementsAre(
                                "sim::StateFile - cannot save the chip's content : board.state: "
                                "lock board.state.lock: in use by another process for 1000 ms"));
    EXPECT_EQ(FileBytes("board.state"), StateFile::Encode("sync_board", kErased));
    other.Release();
    EXPECT_EQ(holder.Save(With(With(kErased, 7, 0x77), 8, 0x88)), std::nullopt);
    EXPECT_EQ(FileBytes("board.state"),
              StateFile::Encode("sync_board", With(With(kErased, 7, 0x77), 8, 0x88)));
}

struct BadFile {
    const char* name;
    std::function<void(Bytes&)> change;
    const char* reason;
};

void PrintTo(const BadFile& bad, std::ostream* out)
{
    *out << bad.name;
}

class StateFileRefused : public testing::TestWithParam<BadFile> {};

// Nothing is written to a refused file.
TEST_P(StateFileRefused, NamesTheFieldThePathAndTheReason)
{
    Bytes bytes = StateFile::Encode("sync_board", kErased);
    GetParam().change(bytes);
    ASSERT_TRUE(platform::WriteWholeFile("board.state", bytes, nullptr));
    EXPECT_EQ(RefusalOf("board.state"),
              std::string("chips[0].state: board.state: ") + GetParam().reason);
    EXPECT_EQ(FileBytes("board.state"), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, StateFileRefused,
    testing::Values(
        BadFile{"Empty", [](Bytes& b) { b.clear(); }, "not a state file of a simulated chip"},
        BadFile{"ShortHeader", [](Bytes& b) { b.resize(20); },
                "not a state file of a simulated chip"},
        BadFile{"OtherMagic", [](Bytes& b) { b[0] = 'X'; }, "not a state file of a simulated chip"},
                    BadFile{"NameNotPadded", [](Bytes& b) { b[30] = 'x'; }, "not a state file of a simulated chip"},
        BadFile{"LaterVersion", [](Bytes& b) { b[8] = 2; },
                "state file version 2, this library reads version 1"},
        BadFile{"OtherChip", [](Bytes& b) { b = StateFile::Encode("eeprom_24cxx", kErased); },
                "the state of chip eeprom_24cxx, not of sync_board"},
        BadFile{"OtherSize", [](Bytes& b) { b = StateFile::Encode("sync_board", Bytes(32, 0xFF)); },
                "holds 32 bytes, the chip has 64"},
        BadFile{"Truncated", [](Bytes& b) { b.pop_back(); }, "holds 63 bytes, the chip has 64"},
        BadFile{"TrailingBytes", [](Bytes& b) { b.push_back(0); },
                "holds 65 bytes, the chip has 64"}),
    [](const testing::TestParamInfo<BadFile>& test) { return std::string(test.param.name); });

TEST(StateFile, PathThatCannotHoldTheFileIsRefused)
{
    std::filesystem::create_directory("folder");
    EXPECT_THAT(RefusalOf("folder"), HasSubstr("chips[0].state: folder: not a regular file"));
    WriteFile("plain", "");
    EXPECT_THAT(RefusalOf("plain/board.state"), HasSubstr("chips[0].state: plain: "));
}

TEST(StatePath, CacheAbsoluteAndRelativeToTheMachine)
{
    const sim::Machine machine("paths", "/machines/");
    ASSERT_EQ(setenv("XDG_CACHE_HOME", "/tmp/cache", 1), 0);
    EXPECT_EQ(sim::StatePath(machine, "${cache}/pravik/board.state", "f"),
              "/tmp/cache/pravik/board.state");
    EXPECT_EQ(sim::StatePath(machine, "/var/board.state", "f"), "/var/board.state");
    EXPECT_EQ(sim::StatePath(machine, "boards/one.state", "f"), "/machines/boards/one.state");
    for (const char* noFile : {"", "boards/", "${cache}/"}) {
        EXPECT_THROW(sim::StatePath(machine, noFile, "f"), sim::MachineError) << noFile;
    }
    ASSERT_EQ(unsetenv("XDG_CACHE_HOME"), 0);
    ASSERT_EQ(unsetenv("HOME"), 0);
    try {
        sim::StatePath(machine, "${cache}/board.state", "chips[0].state");
        ADD_FAILURE() << "no cache directory";
    } catch (const sim::MachineError& error) {
        EXPECT_STREQ(
            error.what(),
            "chips[0].state: no user cache directory (neither XDG_CACHE_HOME nor HOME is set)");
    }
}

}  // namespace
}  // namespace pravik::test
