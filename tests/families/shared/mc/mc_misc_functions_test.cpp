// The memory-controller consoles' pattern tests and scrambling over an in-memory frame buffer
// and register file: what a guarded host keeps of video memory, and what an unguarded one
// leaves to the patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "pravik/families/shared/mc/mc_frame_buffer_stress.h"
#include "pravik/families/shared/mc/mc_misc_functions.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kArbMisc2 = 0x9D5;
// The region the patterns write and one dword more.
constexpr std::uint64_t kMemoryBytes = mc::kStressRegionBytes + 4;

class PlainPort final : public CMcToolPort {
public:
    std::uint32_t ToolRead(std::uint32_t reg) override { return registers[reg]; }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override { registers[reg] = value; }
    std::uint32_t ToolReadIoDebug(std::uint32_t) override { return 0; }
    void ToolWriteIoDebug(std::uint32_t, std::uint32_t) override {}
    void ToolSelectMcd(std::uint32_t) override {}
    void ToolSelectAllMcds() override {}
    void ToolSaveSelection() override {}
    void ToolRestoreSelection() override {}
    std::uint32_t ToolChannelCount() override { return 8; }
    void ToolDelay(std::uint32_t) override {}

    std::map<std::uint32_t, std::uint32_t> registers;
};

class McMiscFunctions : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(MakeScratchDir());
        for (std::size_t i = 0; i < m_memory.size(); ++i) {
            m_memory[i] = static_cast<std::uint32_t>(i * 0x9E3779B1u);
        }
    }
    mc::MiscFunctionHost Host(bool guarded)
    {
        return {m_port,
                {[this](std::uint64_t address) { return m_memory[address / 4]; },
                 [this](std::uint64_t address, std::uint32_t value) {
                     m_memory[address / 4] = value;
                     ++m_writes;
                 }},
                "CTestMcControl",
                [this] { ++m_pulses; },
                [](bool) {},
                nullptr,
                nullptr,
                nullptr,
                guarded};
    }

    PlainPort m_port;
    std::vector<std::uint32_t> m_memory = std::vector<std::uint32_t>(kMemoryBytes / 4);
    std::size_t m_writes = 0;
    std::size_t m_pulses = 0;
};

// Guarded, all 16 MB read back as before after the patterns ran over them; unguarded, only the
// first 16 KB (the save file's) do, the rest holds the patterns.
TEST_F(McMiscFunctions, AGuardedPatternTestGivesBackTheWholeRegion)
{
    const std::vector<std::uint32_t> before = m_memory;
    for (const bool guarded : {true, false}) {
        for (const std::uint32_t code : {9u, 10u}) {
            m_memory = before;
            m_writes = 0;
            std::uint32_t passes = 1;
            EXPECT_TRUE(mc::RunMiscFunction(Host(guarded), code, &passes, nullptr)) << code;
            EXPECT_GE(m_writes, mc::kStressRegionBytes / 4) << "the patterns ran";
            EXPECT_EQ(m_memory.back(), before.back()) << "beyond the region";
            const std::size_t keptDwords = guarded ? m_memory.size() : 4096;
            EXPECT_TRUE(std::equal(before.begin(), before.begin() + keptDwords, m_memory.begin()))
                << guarded << " " << code;
            if (!guarded) {
                EXPECT_EQ(m_memory[4096], 0x55555555u);
                EXPECT_EQ(m_memory[mc::kStressRegionBytes / 4 - 1], 0xAAAAAAAAu);
            }
        }
    }
}

// A save file that cannot be written: guarded, scrambling stops before MC_ARB_MISC2 and the
// load; unguarded, it changes and loads whatever the file holds, and answers true.
TEST_F(McMiscFunctions, ScramblingWithoutASaveStopsOnlyWhenGuarded)
{
    std::filesystem::create_directory("mcl0ad.txt");
    m_port.registers[kArbMisc2] = 0xF0;
    EXPECT_FALSE(mc::RunMiscFunction(Host(true), 3, nullptr, nullptr));
    EXPECT_EQ(m_port.registers[kArbMisc2], 0xF0u);
    EXPECT_EQ(m_pulses, 0u);
    EXPECT_TRUE(mc::RunMiscFunction(Host(false), 3, nullptr, nullptr));
    EXPECT_EQ(m_port.registers[kArbMisc2], 0xF5u);
    EXPECT_EQ(m_pulses, 1u);
}

}  // namespace
}  // namespace pravik::test
