#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/farvale/farvale_mctools_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "tests/families/farvale/fv_mc_fixture.h"

// The Farvale memory-controller console tools on simulated boards: what they print, through
// their exports or the control.
namespace pravik::test {

// What a call prints on standard output.
inline std::string ConsoleOf(const std::function<void()>& call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

inline std::vector<std::string> LinesOfText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline sim::FarvaleMcToolsBlocks& McToolsBlocks()
{
    return FarvaleBoard::Registers().Blocks<sim::FarvaleMcToolsBlocks>();
}

// A four-channel GDDR5 board unless the registers say otherwise.
class FvMcToolsTest : public FvMcTest {
protected:
    void StartBoard(nlohmann::json registers = nlohmann::json::object(),
                    std::uint16_t chip = kQuistId)
    {
        Start(FvMcBoard(chip, std::move(registers)));
    }
    // For calls that pulse the display controllers (300 ms of timestamp reads) where the test
    // reads no trace.
    static void CloseTrace() { sim::ActiveMachine()->GetTrace().Close(); }
    std::uint32_t TrainingWord(std::uint32_t mcd, std::uint32_t word) const
    {
        return FarvaleBoard::Registers().PeekTrainingWord(mcd, word);
    }
    std::uint32_t McdRegister(std::uint32_t mcd, std::uint32_t index) const
    {
        return FarvaleBoard::Registers().PeekMcdRegister(mcd, index);
    }
};

}  // namespace pravik::test
