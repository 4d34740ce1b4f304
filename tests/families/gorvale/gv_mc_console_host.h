#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/gorvale/gv_mc_console.h"
#include "tests/support/captured_stdout.h"

// A Gorvale memory controller for the console tools without a device: registers, IO-debug words
// and video memory as plain stores, the selection as registers 0x800 and 0x828, and a write log.
namespace pravik::test {

// The memory size register (dword index).
inline constexpr std::uint32_t kGvMemorySize = 0x150A;

class GvConsoleHost final : public CGVMcConsoleHost {
public:
    std::uint32_t ToolRead(std::uint32_t reg) override
    {
        ++reads[reg];
        const auto bank = perMcd.find(reg);
        return bank != perMcd.end() ? bank->second.at((registers[0x828] >> 8) & 7) : registers[reg];
    }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override
    {
        writes.push_back({reg, value});
        registers[reg] = value;
    }
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override { return ioDebug[index]; }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        ioDebug[index] = value;
    }
    void ToolSelectMcd(std::uint32_t mcd) override
    {
        ToolWrite(0x828, ((mcd & 7) << 8) | ((1u << mcd) & 0x3F));
        ToolRead(0x828);
    }
    void ToolSelectAllMcds() override { ToolWrite(0x828, 0x3F); }
    void ToolSaveSelection() override
    {
        m_saved[0] = ToolRead(0x800);
        m_saved[1] = ToolRead(0x828);
    }
    void ToolRestoreSelection() override
    {
        ToolWrite(0x800, m_saved[0]);
        ToolWrite(0x828, m_saved[1]);
    }
    std::uint32_t ToolChannelCount() override
    {
        return static_cast<std::uint32_t>(channels.size());
    }
    void ToolDelay(std::uint32_t) override {}

    CGraphicsDevice* ToolDevice() override { return nullptr; }
    GVMcMemoryFacts MemoryFacts() override { return facts; }
    std::uint32_t ReadFB32(std::uint32_t address) override { return memory[address]; }
    void WriteFB32(std::uint32_t address, std::uint32_t value) override { memory[address] = value; }
    std::vector<std::uint32_t> ActiveChannels() override { return channels; }
    std::uint32_t McdCount() override { return mcds; }
    std::uint32_t MccCount() override { return mcds; }
    std::uint32_t ChannelCountCode(std::uint32_t n) override
    {
        static const std::map<std::uint32_t, std::uint32_t> kCodes = {
            {1, 0}, {2, 1}, {4, 2}, {8, 3}, {3, 4}, {6, 5}, {12, 7}};
        const auto code = kCodes.find(n);
        return code == kCodes.end() ? 99 : code->second;
    }
    std::string ChannelName(std::uint32_t channel) override
    {
        return "T" + std::to_string(channel);
    }
    std::uint32_t DetectMemorySize() override { return 1024; }
    void WaitForMcIdle() override {}
    std::uint32_t McUcodeVersion(std::string* text) override
    {
        *text = ucodeText;
        return ucode;
    }
    std::int8_t ReadDllDelay() override { return 0; }
    void RunTraining() override { ++trainings; }
    void WriteRegAndMirrors(std::uint32_t reg, std::uint32_t value) override
    {
        ToolWrite(reg, value);
    }
    std::string LookupGddr5PartNumber(std::uint32_t vendor, std::uint32_t, std::uint32_t,
                                      std::string* vendorName) override
    {
        *vendorName = vendor == 3 ? "Elpida" : "Unknown";
        return vendor == 3 ? part : "";
    }
    std::vector<McListedRegister> ReadGddr5InitList() override { return initList; }
    void SaveFrameBufferStart() override { ++saves; }
    void RestoreFrameBufferStart() override { ++restores; }
    void StoreClocks(std::uint32_t, std::uint32_t) override {}
    void SetDisplayFetch(bool) override {}
    void EnvironmentDelay(std::uint32_t) override {}

    // The registers written, in order, with their values.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes;
    std::map<std::uint32_t, std::uint32_t> registers;
    std::map<std::uint32_t, std::uint32_t> reads;
    // Registers that read a value per MCD, the one the tile select 0x828 names.
    std::map<std::uint32_t, std::vector<std::uint32_t>> perMcd;
    std::map<std::uint32_t, std::uint32_t> ioDebug;
    std::map<std::uint32_t, std::uint32_t> memory;
    std::vector<std::uint32_t> channels = {0, 1, 2, 3};
    std::uint32_t mcds = 2;
    std::uint32_t ucode = 0;
    std::string ucodeText = "0.52, 5";
    std::string part = "EDW2032BBBG";
    std::uint32_t trainings = 0;
    std::vector<McListedRegister> initList;
    std::uint32_t saves = 0;
    std::uint32_t restores = 0;
    GVMcMemoryFacts facts = {{"GDDR5", "Lumet"}, false, 0x6800};

private:
    std::uint32_t m_saved[2] = {};
};

inline std::size_t LineCount(const std::string& text)
{
    std::size_t lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

}  // namespace pravik::test
