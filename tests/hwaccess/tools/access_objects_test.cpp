// The access objects over the tools driver: pinning, mapping, memory transfers and failures.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

#include "pravik/hwaccess/tools/cpuid_win.h"
#include "pravik/hwaccess/tools/io_win.h"
#include "pravik/hwaccess/tools/memory_win.h"
#include "pravik/hwaccess/tools/mmio_win.h"
#include "pravik/hwaccess/tools/msr_win.h"
#include "pravik/hwaccess/tools/pci_win.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace tools = pravik::platform::tools;

sim::Machine& InstallMachine()
{
    return InstallTestMachine(nlohmann::json::parse(R"({
        "processors": {"count": 4, "apic_ids": [0, 2, 4, 6], "msrs": {"0xC0010058": "0xE0000021"}},
        "memory": [{"name": "ram", "base": "0x100000", "size": "0x20000"},
                   {"name": "registers", "base": "0xFE000000", "size": "0x1000",
                    "params": {"dwords": {"0x10": "0x600DF00D"}}},
                   {"name": "top", "base": "0xFFFE0000", "size": "0x20000"}],
        "ports": [{"base": "0x1234", "size": 4, "params": {"dwords": {"0": "0x87654321"}}}],
        "pci": [{"vendor_id": "0x1022", "device_id": "0x1450", "config_dwords": {"0x100": "0x1"}}]})"));
}

ProcessorRecord Processor(std::uint32_t index)
{
    ProcessorRecord record;
    record.index = index;
    return record;
}

TEST(Pinning, UnpinnedPortReadNeverChangesTheAffinity)
{
    InstallMachine();
    IO_win io;
    ASSERT_NE(platform::SetThreadAffinity(0x4), 0u);
    std::uint32_t value = 0;
    ASSERT_TRUE(io.read(0x1234, &value));
    EXPECT_EQ(value, 0x87654321u);
    EXPECT_EQ(platform::ThreadAffinity(), 0x4u);
    EXPECT_NE(TraceLines("PORT_READ")[0].find("affinity=0x4 ->"), std::string::npos);
}

TEST(Pinning, PinnedOperationRunsOnItsProcessorAndLeavesTheProcessMask)
{
    InstallMachine();
    struct Case {
        std::uint32_t index;
        const char* affinity;
    };
    for (const Case& c : {Case{0, "affinity=0x1 "}, Case{1, "affinity=0x2 "}, Case{33, "affinity=0x2 "}}) {
        const ProcessorRecord record = Processor(c.index);
        IO_win io(&record);
        ASSERT_NE(platform::SetThreadAffinity(0x8), 0u);
        std::uint32_t value = 0;
        ASSERT_TRUE(io.readDWord(0x1234, &value, false));
        EXPECT_NE(TraceLines("PORT_READ").back().find(c.affinity), std::string::npos) << c.index;
        EXPECT_EQ(platform::ThreadAffinity(), platform::ProcessAffinity()) << "not the narrower mask from before";
    }
}

TEST(Pinning, MsrReadUsesThePinnedProcessorsRegisters)
{
    sim::Machine& machine = InstallMachine();
    machine.Cpus().SetMsr(2, 0xC0010058, 0xF8000021);
    const ProcessorRecord record = Processor(2);
    MSR_win msr;
    msr.setCPU(&record);
    std::uint32_t high = 0, low = 0;
    ASSERT_TRUE(msr.read(0xC0010058, &high, &low, 0, 0, false));
    EXPECT_EQ(low, 0xF8000021u);
    ASSERT_TRUE(msr.read(0xC0010058, &high, &low, 0, 0, true));
    EXPECT_EQ(low, 0xE0000021u) << "unpinned, the thread runs on processor 0";
    EXPECT_FALSE(msr.read(0x12345678, &high, &low, 0, 0, false)) << "a failed call is not success";
    EXPECT_FALSE(msr.query());
    ASSERT_TRUE(msr.write(0xC0010058, 0, 0x1, 0, 0xFF, false));
    EXPECT_EQ(machine.Cpus().ReadMsr(2, 0xC0010058), 0xF8000001u);
}

TEST(Pinning, CpuidExecutesOnTheObjectsProcessor)
{
    sim::Machine& machine = InstallMachine();
    const ProcessorRecord record = Processor(3);
    CPUID_win cpuid(&record);
    std::uint32_t regs[4] = {};
    ASSERT_TRUE(cpuid.execute(1, regs, false));
    EXPECT_EQ(regs[1] >> 24, 6u);
    EXPECT_TRUE(cpuid.isSupported());
    machine.Cpus().SetCpuidSupported(false);
    EXPECT_FALSE(cpuid.isSupported());
}

TEST(MappedIO, MapModeSelectsTheDriverFlag)
{
    InstallMachine();
    MMIO_win mmio;
    for (const auto& [mode, flag] : {std::pair{1u, "flag=0"}, std::pair{0u, "flag=1"}, std::pair{2u, "flag=1"}}) {
        std::uint64_t address = 0, handle = 0;
        ASSERT_EQ(mmio.map(0xFE000000, 0, 0x1000, &address, &handle, mode), 0u);
        EXPECT_EQ(platform::Read32(address + 0x10), 0x600DF00Du);
        EXPECT_NE(TraceLines("MAP physical").back().find(flag), std::string::npos) << mode;
        EXPECT_EQ(mmio.unmap(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32),
                             static_cast<std::uint32_t>(handle), 0),
                  0u);
        EXPECT_NE(TraceLines("UNMAP").back().find("address=0x0 flag=0"), std::string::npos) << "the handle only";
    }
}

TEST(MappedIO, DwordAccessMapsFourBytesAndUnmapsWithTheWholeReply)
{
    sim::Machine& machine = InstallMachine();
    MMIO_win mmio;
    std::uint32_t value = 0;
    ASSERT_TRUE(mmio.readDWord(0, 0xFE000010, &value, false));
    EXPECT_EQ(value, 0x600DF00Du);
    ASSERT_TRUE(mmio.writeDWord(0, 0xFE000020, 0x12345678, true));
    EXPECT_EQ(machine.Memory().Read(0xFE000020, 4), 0x12345678u);
    const std::vector<std::string> maps = TraceLines("MAP physical=0xFE000010");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_NE(maps[0].find("length=0x4 flag=1 affinity=0x1"), std::string::npos);
    EXPECT_NE(TraceLines("UNMAP")[0].find("address=0x5A5A000000000000 flag=1"), std::string::npos);
    EXPECT_EQ(machine.Windows().LiveCount(), 0u);
}

TEST(MappedIO, FailedMapReportsFailureAndKeepsTheOutputs)
{
    sim::Machine& machine = InstallMachine();
    MMIO_win mmio;
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::FailCall, tools::kMapMemory, 0, 1, 31});
    std::uint64_t address = 0x1111, handle = 0x2222;
    EXPECT_EQ(mmio.map(0xFE000000, 0, 4, &address, &handle, 0), MMIO_win::kRequestFailed);
    EXPECT_EQ(address, 0x1111u);
    EXPECT_EQ(handle, 0x2222u);

    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, tools::kMapMemory, 0, 2, 3});
    EXPECT_EQ(mmio.map(0xFE000000, 0, 4, &address, &handle, 0), 3u);
    EXPECT_EQ(address, 0x1111u);
    std::uint32_t value = 0xABCD;
    EXPECT_FALSE(mmio.readDWord(0, 0xFE000010, &value, false));
    EXPECT_EQ(value, 0xABCDu);
}

TEST(MemoryAccess, LongTransfersAreCarriedWhole)
{
    sim::Machine& machine = InstallMachine();
    std::vector<std::uint8_t> expected(0x10010);
    std::iota(expected.begin(), expected.end(), std::uint8_t{1});
    memory_win memory;
    ASSERT_TRUE(memory.write(0, 0x100000, expected.data(), 0x10010, false));
    std::vector<std::uint8_t> read(0x10010, 0);
    ASSERT_TRUE(memory.read(0, 0x100000, read.data(), 0x10010, false));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(TraceLines("MEM_READ").size(), 257u);
    EXPECT_EQ(machine.Memory().Read(0x11000F, 1), expected.back());
    EXPECT_TRUE(memory.read(0, 0x100000, read.data(), 0, false));
}

TEST(MemoryAccess, RefusedChunkFailsTheRead)
{
    sim::Machine& machine = InstallMachine();
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, tools::kReadMemory, 2, 1, 4});
    memory_win memory;
    std::vector<std::uint8_t> read(1024, 0);
    EXPECT_FALSE(memory.read(0, 0x100000, read.data(), 1024, true));
}

TEST(MemoryAccess, SearchFromAStartAbove2GB)
{
    sim::Machine& machine = InstallMachine();
    const std::vector<std::uint8_t> table = {'V', 'F', 'C', 'T', 0x40, 0, 0, 0};
    machine.Memory().WriteBytes(0xFFFE8000, table);
    memory_win memory;
    std::uint32_t found = 0;
    std::uint8_t header[8] = {};
    ASSERT_TRUE(memory.searchMemory(static_cast<std::int32_t>(0xFFFE0000u), 0x20000, table.data(), 4, 16, header, 8,
                                    &found, false));
    EXPECT_EQ(found, 0xFFFE8000u);
    EXPECT_EQ(std::vector<std::uint8_t>(header, header + 8), table);
    EXPECT_NE(TraceLines("MEM_SEARCH")[0].find("start=0xFFFE0000 "), std::string::npos);
    EXPECT_FALSE(memory.searchMemory(0x100000, 0x100, table.data(), 4, 16, header, 4, &found, false));
}

TEST(Configuration, ExtendedAndLegacyRequestsAndPresence)
{
    sim::Machine& machine = InstallMachine();
    PCI_win pci;
    std::uint32_t value = 0;
    ASSERT_TRUE(pci.readDWordEx(0, 0, 0, 0, 0x100, &value));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(TraceLines("PCIEX_READ").size(), 1u);
    std::uint16_t word = 0;
    ASSERT_TRUE(pci.readWord(0, 0, 0, 2, &word));
    EXPECT_EQ(word, 0x1450u);
    ASSERT_TRUE(pci.writeByte(0, 0, 0, 0x40, 0x5A));
    ASSERT_TRUE(pci.read(0, 0, 0, 0x40, &value));
    EXPECT_EQ(value, 0x5Au);
    EXPECT_TRUE(pci.isDevicePresent(0, 0, 0));
    EXPECT_TRUE(pci.isExtendedSpacePresent(0, 0, 0, 0));

    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, tools::kReadPci, 0, 1, 1});
    EXPECT_FALSE(pci.isDevicePresent(0, 0, 0));
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::FailCall, tools::kReadPci, 0, 1, 31});
    EXPECT_FALSE(pci.readDWord(0, 0, 0, 0, &value));
}

TEST(PortAccess, FailedReadLeavesTheOutput)
{
    sim::Machine& machine = InstallMachine();
    IO_win io;
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::FailCall, tools::kReadPort, 0, 1, 31});
    std::uint16_t value = 0x7777;
    EXPECT_FALSE(io.readWord(0x1234, &value, false));
    EXPECT_EQ(value, 0x7777u);
    ASSERT_TRUE(io.writeByte(0x1235, 0x99, false));
    ASSERT_TRUE(io.readWord(0x1234, &value, false));
    EXPECT_EQ(value, 0x9921u);
}

TEST(Construction, WithoutTheDriverEveryObjectRefusesToBeBuilt)
{
    sim::Machine& machine = InstallMachine();
    machine.ToolsDriver().SetPresent(false);
    const auto message = [](auto build) {
        try {
            build();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("built");
    };
    EXPECT_EQ(message([] { MSR_win object; }), "Qor Tools Driver failed to load.");
    EXPECT_EQ(message([] { IO_win object; }), "Qor Tools Driver failed to load.");
    EXPECT_EQ(message([] { PCI_win object; }), "Qor Tools Driver failed to load.");
    EXPECT_EQ(message([] { MMIO_win object; }), "Qor Tools Driver failed to load.");
    EXPECT_EQ(message([] { memory_win object; }), "Qor Tools Driver failed to load.");
    EXPECT_EQ(message([] { CPUID_win object; }), "built") << "no driver handle";
}

}  // namespace
}  // namespace pravik::test
