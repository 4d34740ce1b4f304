// The tools-driver channel: opening, chunked memory transfers, searches and the status record.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "pravik/hwaccess/tools/tools_interface.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace tools = pravik::platform::tools;

nlohmann::json ToolsMachine()
{
    return nlohmann::json::parse(R"({
        "memory": [{"name": "low", "base": "0x10000", "size": "0x10000"},
                   {"name": "high", "base": "0xFFFFF000", "size": "0x2000"}],
        "pci": [{"vendor_id": "0x1022", "device_id": "0x1450"}]})");
}

std::vector<std::uint8_t> Pattern(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    return bytes;
}

TEST(ToolsInterface, RequestOnAClosedHandleOpensAndClosesAgain)
{
    InstallTestMachine(ToolsMachine());
    ToolsInterface driver;
    std::uint32_t id = 0;
    RequestStatus status;
    ASSERT_TRUE(driver.IoctlReadPCI32(0, 0, 0, 0, &id, &status));
    EXPECT_EQ(id, 0x14501022u);
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_EQ(status.code, tools::kReadPci);
    EXPECT_EQ(status.ok, 1);
    const std::vector<std::string> lines = TraceLines("gantrel");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "gantrel OPEN");
    EXPECT_EQ(lines[1].rfind("gantrel PCI_READ", 0), 0u);
    EXPECT_EQ(lines[2], "gantrel CLOSE");
}

TEST(ToolsInterface, ReadOf600BytesGoesInThreeChunks)
{
    sim::Machine& machine = InstallTestMachine(ToolsMachine());
    const std::vector<std::uint8_t> expected = Pattern(600);
    machine.Memory().WriteBytes(0x10010, expected);
    ToolsInterface driver;
    ASSERT_TRUE(driver.Open());
    std::vector<std::uint8_t> read(600, 0);
    RequestStatus status;
    ASSERT_TRUE(driver.IoctlReadMemory(0x10010, 0, 600, read.data(), &status));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(TraceLines("MEM_READ"),
              (std::vector<std::string>{"gantrel MEM_READ address=0x10010 length=256 affinity=0x1 -> status=0 length=256",
                                        "gantrel MEM_READ address=0x10110 length=256 affinity=0x1 -> status=0 length=256",
                                        "gantrel MEM_READ address=0x10210 length=88 affinity=0x1 -> status=0 length=88"}));
    driver.Close();
}

TEST(ToolsInterface, ChunkAddressCarriesIntoTheHighDword)
{
    sim::Machine& machine = InstallTestMachine(ToolsMachine());
    const std::vector<std::uint8_t> expected = Pattern(512);
    machine.Memory().WriteBytes(0xFFFFFF80, expected);
    ToolsInterface driver;
    ASSERT_TRUE(driver.IoctlWriteMemory(0xFFFFFF80, 0, 512, expected.data()));
    std::vector<std::uint8_t> read(512, 0);
    ASSERT_TRUE(driver.IoctlReadMemory(0xFFFFFF80, 0, 512, read.data()));
    EXPECT_EQ(read, expected);
    const std::vector<std::string> reads = TraceLines("MEM_READ");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_NE(reads[1].find("address=0x100000080 length=256"), std::string::npos);
    EXPECT_NE(TraceLines("MEM_WRITE")[1].find("address=0x100000080"), std::string::npos);
}

TEST(ToolsInterface, ChunkOfAnotherLengthIsAFailure)
{
    sim::Machine& machine = InstallTestMachine(ToolsMachine());
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::ChunkLength, tools::kReadMemory, 1, 1, 100});
    ToolsInterface driver;
    std::vector<std::uint8_t> read(600, 0xEE);
    RequestStatus status;
    EXPECT_FALSE(driver.IoctlReadMemory(0x10000, 0, 600, read.data(), &status));
    EXPECT_EQ(status.ok, 0);
    EXPECT_EQ(status.lastError, platform::kErrorInvalidData);
    EXPECT_EQ(read[256], 0xEE) << "the short chunk is not copied";
    EXPECT_EQ(TraceLines("MEM_READ").size(), 2u) << "the transfer stops there";
    EXPECT_EQ(LogLines("ToolsInterface - the driver reported 100 bytes for a chunk of 256 at 0x10100").size(), 1u);
}

TEST(ToolsInterface, RefusedChunkEndsTheTransferWithItsStatus)
{
    sim::Machine& machine = InstallTestMachine(ToolsMachine());
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, tools::kReadMemory, 0, 1, 9});
    ToolsInterface driver;
    std::vector<std::uint8_t> read(600, 0);
    RequestStatus status;
    EXPECT_TRUE(driver.IoctlReadMemory(0x10000, 0, 600, read.data(), &status));
    EXPECT_EQ(status.driverStatus, 9);
    EXPECT_EQ(TraceLines("MEM_READ").size(), 1u);
}

TEST(ToolsInterface, SearchSendsAtMost256PatternBytes)
{
    sim::Machine& machine = InstallTestMachine(ToolsMachine());
    const std::vector<std::uint8_t> pattern = Pattern(300);
    machine.Memory().WriteBytes(0x10400, pattern);
    ToolsInterface driver;
    std::uint64_t found = 1;
    std::vector<std::uint8_t> out(4, 0);
    RequestStatus status;
    ASSERT_TRUE(driver.IoctlSearchMemory(0x10000, 0, 0x1000, pattern.data(), 300, 16, &found, out.data(), 4, &status));
    EXPECT_EQ(status.driverStatus, 0);
    EXPECT_EQ(found, 0x10400u);
    EXPECT_EQ(out, std::vector<std::uint8_t>(pattern.begin(), pattern.begin() + 4));
    EXPECT_NE(TraceLines("MEM_SEARCH")[0].find("step=16 pattern_length=256 out_length=4"), std::string::npos);
}

TEST(ToolsInterface, FailedMsrReadYieldsZeros)
{
    InstallTestMachine(ToolsMachine());
    ToolsInterface driver;
    std::uint32_t low = 0xAAAA, high = 0xBBBB;
    RequestStatus status;
    EXPECT_FALSE(driver.IoctlReadMSR(0xC0010058, &low, &high, 0, 0, &status));
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(status.code, tools::kReadMsr);
    EXPECT_EQ(status.ok, 0);
    EXPECT_EQ(status.lastError, platform::kErrorGenFailure);
}

TEST(ToolsInterface, OpenWithoutTheDriverFillsTheStatusRecord)
{
    sim::Machine& machine = InstallTestMachine(ToolsMachine());
    machine.ToolsDriver().SetPresent(false);
    ToolsInterface driver;
    RequestStatus status{1, 2, 3, 1};
    EXPECT_FALSE(driver.Open(&status));
    EXPECT_EQ(status.code, 0u);
    EXPECT_EQ(status.lastError, platform::kErrorNoMoreItems);
    EXPECT_EQ(status.ok, 0);
    std::uint8_t value = 0x5A;
    EXPECT_FALSE(driver.IoctlReadPort8(0x80, &value, &status));
    EXPECT_EQ(value, 0x5A);
    EXPECT_TRUE(driver.Close());
}

}  // namespace
}  // namespace pravik::test
