// The video BIOS images of the ACPI video-ROM method: the kit's start-up over the OS layer of a
// simulated machine, the namespace walk, and the chunk rules of reading an image.
#include <gtest/gtest.h>

#include <cstring>

#include "pravik/device/acpi_rom_source.h"
#include "pravik/hwaccess/acpi/acpi_rom_method.h"
#include "pravik/platform/acpi_kit.h"
#include "pravik/platform/sim/vbios/vbios_image_description.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kPath = "\\_SB_.PCI0.GFX0.QXNM";
constexpr std::uint32_t kCapacity = CACPIRomMethod::kImageCapacity;

nlohmann::json MachineWithMethods(const std::vector<nlohmann::json>& methods)
{
    return {{"acpi", {{"qxnm", nlohmann::json(methods)}}}};
}

// The image a method serves: the default video BIOS image padded with 0x5A.
std::vector<std::uint8_t> Served(std::size_t size)
{
    std::vector<std::uint8_t> image = sim::BuildVbiosImage(nlohmann::json::object());
    image.resize(size, 0x5A);
    return image;
}

nlohmann::json Method(std::size_t size, const nlohmann::json& knobs = nlohmann::json::object())
{
    nlohmann::json method = {{"vbios", nlohmann::json::object()}, {"size", size}, {"fill", "0x5A"}};
    method.update(knobs);
    return method;
}

std::vector<std::uint8_t> ImageAt(std::uint16_t index, std::uint32_t capacity = kCapacity)
{
    std::vector<std::uint8_t> buffer(kCapacity);
    buffer.resize(CACPIRomMethod::Instance()->ReadMethodQXNM(buffer.data(), capacity, index));
    return buffer;
}

struct ChunkCase {
    const char* name;
    nlohmann::json method;
    std::size_t imageSize;  // 0: the image is dropped
    std::size_t calls;
    const char* logged;
};

void PrintTo(const ChunkCase& test, std::ostream* out)
{
    *out << test.name;
}

class RomMethodChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(RomMethodChunks, EndTheImage)
{
    const ChunkCase& test = GetParam();
    InstallTestMachine(MachineWithMethods({test.method}));
    CACPIRomMethod* method = CACPIRomMethod::Instance();
    EXPECT_EQ(method->GetImageCount(), test.imageSize == 0 ? 0u : 1u);
    const std::vector<std::uint8_t> image = ImageAt(0);
    EXPECT_EQ(image.size(), test.imageSize);
    const std::vector<std::uint8_t> served = Served(test.imageSize);
    EXPECT_TRUE(image == served) << "the bytes the method served";
    EXPECT_EQ(TraceLines(std::string("acpi ") + kPath).size(), test.calls);
    EXPECT_EQ(LogLines(test.logged).size(), 1u) << test.logged;
    if (test.imageSize != 0) {
        EXPECT_EQ(LogLines("CACPIRomMethod::ReadMethodQXNM() - rom_size = " + std::to_string(test.imageSize)).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomMethodChunks,
    ::testing::Values(
        ChunkCase{"MoreThan128KB", Method(0x21000), 0x20000, 32,
                  "(Debug) CACPIRomMethod::CACPIRomMethod() - QXNM ROM read successful, size = 131072"},
        ChunkCase{"ShortLastChunk", Method(0x10800), 0x10800, 17, "(Debug) Successfully read 2048 bytes "},
        ChunkCase{"WholeChunksThenNothing", Method(0x3000), 0x3000, 4, "(Debug) Successfully read 0 bytes "},
        ChunkCase{"FailureAtAnOffset", Method(0x8000, {{"fail_from", "0x3000"}}), 0x3000, 4,
                  "(Debug) Error reading ROM block from 0x3000, method = \\_SB_.PCI0.GFX0.QXNM"},
        ChunkCase{"EmptyBufferEndsTheImage", Method(0x8000, {{"empty_at", {"0x2000"}}}), 0x2000, 3,
                  "(Debug) CACPIRomMethod::CACPIRomMethod() - QXNM ROM read successful, size = 8192"},
        ChunkCase{"FailureAtTheStart", Method(0x8000, {{"fail_from", 0}}), 0, 1,
                  "(Debug) Error retrieving ROM image, cannot any ROM data bytes using ACPI method"},
        ChunkCase{"EmptyAtTheStart", Method(0x8000, {{"empty_at", {0}}}), 0, 1,
                  "(Debug) Error retrieving ROM image, cannot any ROM data bytes using ACPI method"},
        ChunkCase{"ChunksLongerThanAsked", Method(0x21000, {{"chunk_length", "0x1800"}}), 0, 22,
                  "(Error) CACPIRomMethod::CACPIRomMethod() - QXNM ROM read buffer overflow!"}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(RomMethod, IsTheVideoBiosSourceOfTheDevices)
{
    InstallTestMachine(MachineWithMethods({Method(0x10000)}));
    EXPECT_EQ(GetACPIRomImageCount(), 1u);
    std::vector<std::uint8_t> buffer(kCapacity);
    EXPECT_EQ(ReadACPIRomImage(buffer.data(), kCapacity, 0), 0x10000u);
    buffer.resize(0x10000);
    EXPECT_TRUE(buffer == Served(0x10000));
    EXPECT_EQ(ReadACPIRomImage(buffer.data(), kCapacity, 0x10000), 0u) << "an index past 16 bits names no image";
}

TEST(RomMethod, FullChunksLogTheirFirstBytes)
{
    InstallTestMachine(MachineWithMethods({Method(0x1800)}));
    ASSERT_EQ(CACPIRomMethod::Instance()->GetImageCount(), 1u);
    EXPECT_EQ(LogLines("(Debug) j = 0, first 32bytes =  55 aa").size(), 1u);
    EXPECT_TRUE(LogLines("j = 4096").empty()) << "the short chunk ends the image before its line";
    EXPECT_TRUE(LogLines("(Error)").empty());
}

TEST(RomMethod, EveryMethodOfThatNameGivesAnImageInWalkOrder)
{
    InstallTestMachine(MachineWithMethods(
        {Method(0x1000, {{"path", "\\_SB_.PCI0.GFX0.QXNM"}}), Method(0x1000, {{"path", "\\_SB_.PCI0.GFX0.QXNX"}}),
         Method(0x2800, {{"path", "\\_SB.PCI0.GFX1.QXNM"}})}));
    CACPIRomMethod* method = CACPIRomMethod::Instance();
    EXPECT_EQ(method->GetImageCount(), 2u);
    EXPECT_EQ(LogLines("(Debug) QXNM path ("),
              (std::vector<std::string>{"(Debug) QXNM path (0) = \\_SB_.PCI0.GFX0.QXNM",
                                        "(Debug) QXNM path (1) = \\_SB_.PCI0.GFX1.QXNM"}));
    EXPECT_EQ(ImageAt(0).size(), 0x1000u);
    EXPECT_EQ(ImageAt(1).size(), 0x2800u);
    EXPECT_EQ(ImageAt(1, 0x100).size(), 0x100u) << "never more than the caller's capacity";
    EXPECT_TRUE(ImageAt(2).empty());
    EXPECT_TRUE(TraceLines("QXNX").empty());
}

// Results a kit must not give: each ends its image at the first chunk with an Error line.
TEST(RomMethod, ResultsWithoutAWholeBufferObjectAreRefused)
{
    sim::Machine& machine = InstallTestMachine(MachineWithMethods({}));
    machine.Acpi().AddMethod({"\\_SB_.SHRT.QXNM", [](const AcpiObjectList&, AcpiBuffer* result) {
                                  result->length = 8;
                                  return kAcpiOk;
                              }});
    machine.Acpi().AddMethod({"\\_SB_.INTG.QXNM", [](const AcpiObjectList&, AcpiBuffer* result) {
                                  AcpiObject integer;
                                  integer.type = kAcpiTypeInteger;
                                  integer.integer = 0x1000;
                                  std::memcpy(result->pointer, &integer, sizeof integer);
                                  result->length = sizeof integer;
                                  return kAcpiOk;
                              }});
    machine.Acpi().AddMethod({"\\_SB_.AWAY.QXNM", [](const AcpiObjectList&, AcpiBuffer* result) {
                                  static std::uint8_t elsewhere[0x1000];
                                  AcpiObject buffer;
                                  buffer.type = kAcpiTypeBuffer;
                                  buffer.length = sizeof elsewhere;
                                  buffer.pointer = elsewhere;
                                  std::memcpy(result->pointer, &buffer, sizeof buffer);
                                  result->length = sizeof buffer + sizeof elsewhere;
                                  return kAcpiOk;
                              }});
    EXPECT_EQ(CACPIRomMethod::Instance()->GetImageCount(), 0u);
    EXPECT_EQ(LogLines("(Error)"),
              (std::vector<std::string>{
                  "(Error) CACPIRomMethod::CACPIRomMethod() - QXNM result of 8 bytes holds no result object",
                  "(Error) CACPIRomMethod::CACPIRomMethod() - QXNM result is not a buffer, type = 1",
                  "(Error) CACPIRomMethod::CACPIRomMethod() - QXNM result data lies outside the returned block"}));
    EXPECT_EQ(LogLines("Error retrieving ROM image").size(), 3u);
}

struct StartupCase {
    const char* name;
    nlohmann::json machine;
    std::vector<std::string> statuses;
};

void PrintTo(const StartupCase& test, std::ostream* out)
{
    *out << test.name;
}

class RomMethodStartup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(RomMethodStartup, StopsAtTheFirstFailingCall)
{
    const StartupCase& test = GetParam();
    InstallTestMachine(test.machine);
    CACPIRomMethod* method = CACPIRomMethod::Instance();
    EXPECT_EQ(method->GetImageCount(), 0u);
    EXPECT_TRUE(ImageAt(0).empty());
    std::vector<std::string> expected;
    for (const std::string& status : test.statuses) {
        expected.push_back("(Debug) CACPIRomMethod::InitializeFullAcpi() - " + status);
    }
    EXPECT_EQ(LogLines("(Debug) CACPIRomMethod::InitializeFullAcpi() - "), expected);
    EXPECT_EQ(LogLines("(Debug) CACPIRomMethod::CACPIRomMethod() - InitializeFullAcpi() = 0").size(), 1u);
    EXPECT_TRUE(TraceLines("acpi ").empty()) << "no method called";
}

nlohmann::json Failing(const char* entryPoint, int status)
{
    nlohmann::json machine = MachineWithMethods({Method(0x1000)});
    machine["acpi"]["fail"] = {{entryPoint, status}};
    return machine;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomMethodStartup,
    ::testing::Values(
        StartupCase{"NoTables", nlohmann::json::object(),
                    {"AcpiInitializeSubsystem() complete, status = 0", "AcpiInitializeTables() complete, status = 5"}},
        StartupCase{"NoFacp", {{"acpi", {{"facp", false}, {"qxnm", nlohmann::json::array({Method(0x1000)})}}}},
                    {"AcpiInitializeSubsystem() complete, status = 0", "AcpiInitializeTables() complete, status = 0",
                     "AcpiLoadTables() complete, status = 2"}},
        StartupCase{"EnableFails", Failing("AcpiEnableSubsystem", 7),
                    {"AcpiInitializeSubsystem() complete, status = 0", "AcpiInitializeTables() complete, status = 0",
                     "AcpiLoadTables() complete, status = 0", "AcpiEnableSubsystem() complete, status = 7"}},
        StartupCase{"ObjectsFail", Failing("AcpiInitializeObjects", 1),
                    {"AcpiInitializeSubsystem() complete, status = 0", "AcpiInitializeTables() complete, status = 0",
                     "AcpiLoadTables() complete, status = 0", "AcpiEnableSubsystem() complete, status = 0",
                     "AcpiInitializeObjects() complete, status = 1"}}),
    [](const auto& entry) { return std::string(entry.param.name); });

// The default layout without an MCFG: the FACP, then the RSDT, then the XSDT.
constexpr std::uint64_t kFacp = 0x7FFE0000;
constexpr std::uint64_t kXsdt = 0x7FFE00B0;

TEST(RomMethod, KitTakesTheRegistryRootTableWithoutARootPointer)
{
    nlohmann::json machine = MachineWithMethods({Method(0x1000)});
    machine["acpi"]["root_pointer"] = nullptr;
    machine["acpi"]["registry"] = true;
    InstallTestMachine(machine);
    EXPECT_EQ(CACPIRomMethod::Instance()->GetImageCount(), 1u);
    EXPECT_EQ(LogLines("(Debug) CACPIRomMethod::CACPIRomMethod() - InitializeFullAcpi() = 1").size(), 1u);
    EXPECT_FALSE(LogLines("(Debug) HWIO:map_memory, addr = 0x000000007ffe00b0").empty()) << "the XSDT, mapped";
}

TEST(RomMethod, KitLeavesOutTablesListedTwiceOrTooShort)
{
    sim::Machine& machine = InstallTestMachine(MachineWithMethods({Method(0x1000)}));
    ASSERT_EQ(machine.Memory().Read(0xF0000 + 24, 8), kXsdt);
    ASSERT_EQ(machine.Memory().Read(kXsdt + 36, 8), kFacp);
    constexpr std::uint64_t kShortTable = kFacp + 0x800;
    machine.Memory().Write(kShortTable, 4, 0x4D4D4D4D);
    machine.Memory().Write(kShortTable + 4, 4, 20);
    machine.Memory().Write(kXsdt + 4, 4, 36 + 4 * 8);
    machine.Memory().Write(kXsdt + 44, 8, kXsdt);
    machine.Memory().Write(kXsdt + 52, 8, kShortTable);
    machine.Memory().Write(kXsdt + 60, 8, kFacp);
    EXPECT_EQ(CACPIRomMethod::Instance()->GetImageCount(), 1u) << "the FACP is enough";
    EXPECT_EQ(LogLines("(Error) AcpiInitializeTables() - "),
              (std::vector<std::string>{
                  "(Error) AcpiInitializeTables() - root table entry 44 at 0x7FFE00B0: table at 0x7FFE00B0 listed "
                  "before",
                  "(Error) AcpiInitializeTables() - table MMMM at 0x7FFE0800: length 20 below its header",
                  "(Error) AcpiInitializeTables() - root table entry 60 at 0x7FFE00B0: table at 0x7FFE0000 listed "
                  "before"}));
}

TEST(RomMethod, KitRefusesARootTableShorterThanItsHeader)
{
    sim::Machine& machine = InstallTestMachine(MachineWithMethods({Method(0x1000)}));
    machine.Memory().Write(kXsdt + 4, 4, 20);
    EXPECT_EQ(CACPIRomMethod::Instance()->GetImageCount(), 0u);
    EXPECT_EQ(LogLines("(Debug) CACPIRomMethod::InitializeFullAcpi() - AcpiInitializeTables() complete, status = 8194")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Error) AcpiInitializeTables() - root table XSDT at 0x7FFE00B0: length 20 below its header")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
