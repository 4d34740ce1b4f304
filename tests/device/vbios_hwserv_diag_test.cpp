#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace {

constexpr std::uint64_t kRegisterBase = 0xC0000000;

class CTableTestDevice : public CGraphicsDevice {
public:
    CTableTestDevice() : CGraphicsDevice(1, 0, kRegisterBase, 0xD0000000, 0) {}
    bool Initialize() override { return true; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
};

// A machine with one display function whose register BAR is a plain register file.
void InstallMachine()
{
    pravik::sim::PciFunctionBuilder display = pravik::sim::DisplayFunction(1, 0, 0, 0x1002, 0x6798);
    display.Bar(0, "mem32", kRegisterBase, 0x1000000);
    ASSERT_TRUE(pravik::sim::InstallMachine(pravik::sim::MachineWithFunctions({display})));
    CToolLog::Instance()->SetVerbosity(3);
    CToolLog::Instance()->SetTimestamp(false);
}

std::vector<std::string> LogLinesWith(const std::string& text)
{
    std::ifstream in("TOOL.LOG");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::uint32_t RunOnDevice(CGraphicsDevice* device, const std::string& source,
                          std::vector<std::uint32_t>& parameters,
                          const std::string& indirectIo = {})
{
    pravik::sim::VbiosImageBuilder builder;
    builder.SetCommandTableSource(1, source);
    if (!indirectIo.empty()) {
        builder.SetIndirectIoSource(indirectIo);
    }
    const std::vector<std::uint8_t> image = builder.Build();
    CommandTableContext context;
    context.parameterSpace = parameters.data();
    context.parameterSpaceDwords = static_cast<std::uint32_t>(parameters.size());
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    return RunCommandTable(context, 1, device);
}

// Registers of the table's device, its delays in virtual time, and the indirect register reads
// with their Debug line.
TEST(HwServDiag, ActsOnItsDevice)
{
    InstallMachine();
    CTableTestDevice device;
    device.MMRegWrite32(0x21, 0xA5A5);
    const std::uint64_t start = pravik::sim::ActiveMachine()->Clock().Now();
    std::vector<std::uint32_t> parameters(2, 0);
    EXPECT_EQ(RunOnDevice(&device,
                          "MOVE reg[0x40], 0x1234\n"
                          "MOVE ps[0], reg[0x40]\n"
                          "DELAY_MS 3\n"
                          "DELAY_US 200\n"
                          "SET_MM_PORT 1\n"
                          "MOVE ps[1], reg[0x21]\n"
                          "END",
                          parameters, "PROGRAM 1\nREAD 0x21\nEND_PROGRAM"),
              kCommandTableOk);
    EXPECT_EQ(parameters, (std::vector<std::uint32_t>{0x1234, 0xA5A5}));
    EXPECT_EQ(device.MMRegRead32(0x40), 0x1234u);
    EXPECT_GE(pravik::sim::ActiveMachine()->Clock().Now() - start, 32000u) << "3.2 ms in 100 ns";
    EXPECT_EQ(LogLinesWith("ReadIndReg32"),
              (std::vector<std::string>{"(Debug) ReadIndReg32 offset = 0x21, data = 0x0000a5a5"}));
    EXPECT_TRUE(LogLinesWith("CheckDevice()").empty());
}

TEST(HwServDiag, WithoutADeviceLogsAndReadsZero)
{
    InstallMachine();
    std::vector<std::uint32_t> parameters{7, 7};
    EXPECT_EQ(RunOnDevice(nullptr,
                          "MOVE reg[0x40], 1\n"
                          "MOVE ps[0], reg[0x40]\n"
                          "SET_MM_PORT 1\n"
                          "MOVE ps[1], reg[0x21]\n"
                          "END",
                          parameters, "PROGRAM 1\nREAD 0x21\nEND_PROGRAM"),
              kCommandTableOk);
    EXPECT_EQ(parameters, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(LogLinesWith("(Error) CheckDevice() - CTool::Instance().GetActiveDevice() is still "
                           "NULL. Cannot execute VANTABIOS commands correctly.")
                  .size(),
              3u);
    EXPECT_EQ(LogLinesWith("(Error) Call to ReadIndReg32() in hwserv_diag.cpp failed due to "
                           "register read failure")
                  .size(),
              1u);
}

// Spaces the callbacks do not provide are logged, read 0 and do not stop the table.
TEST(HwServDiag, UnprovidedSpacesLogAndReadZero)
{
    InstallMachine();
    CTableTestDevice device;
    std::vector<std::uint32_t> parameters{7, 7, 7, 7};
    EXPECT_EQ(RunOnDevice(&device,
                          "SET_PCI_PORT\n"
                          "MOVE ps[0], reg[4][15:0]\n"
                          "MOVE reg[4], 1\n"
                          "SET_SYSIO_PORT\n"
                          "MOVE ps[1], reg[1][7:0]\n"
                          "MOVE reg[1][31:24], 1\n"
                          "MOVE fb[0], 1\n"
                          "MOVE ps[2], fb[1]\n"
                          "MOVE ps[3], pll[1]\n"
                          "MOVE pll[1], 1\n"
                          "MOVE mc[2], 3\n"
                          "MOVE ps[3], mc[2]\n"
                          "END",
                          parameters),
              kCommandTableOk);
    EXPECT_EQ(parameters, (std::vector<std::uint32_t>{0, 0, 0, 0}));
    // The byte-field move reads and writes 8 bits: the width follows the source alignment.
    const std::pair<const char*, std::size_t> calls[] = {
        {"ReadPCIReg16", 1},   {"WritePCIReg32", 1},      {"ReadSysIOReg8", 2},
        {"WriteSysIOReg8", 1}, {"WriteFrameBuffer32", 1}, {"ReadFrameBuffer32", 1},
        {"ReadPLL32", 1},      {"WritePLL32", 1},         {"WriteMC32", 1},
        {"ReadMC32", 1},
    };
    for (const auto& [name, count] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LogLinesWith(std::string("(Error) Call to unimplemented function ") + name +
                               "() in hwserv_diag.cpp")
                      .size(),
                  count);
    }
}

}  // namespace
