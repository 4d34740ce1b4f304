// Register access paths of the graphics device on simulated GPUs: the mapped window, the
// index/data pair behind it, the I/O pair, and the choice between them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/frame/pravik.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

std::uint16_t CommandWord(std::uint8_t bus)
{
    std::uint16_t command = 0;
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg16(bus, 0, 0, 0x04, &command), PRAVIK_RESULT_OK);
    return command;
}

// The GPU's trace lines from now on (the register traffic of a test step).
class TraceMark {
public:
    TraceMark() : m_start(TraceLines().size()) {}
    std::vector<std::string> GpuLines() const
    {
        std::vector<std::string> lines = TraceLines();
        std::vector<std::string> gpu;
        for (std::size_t i = m_start; i < lines.size(); ++i) {
            if (lines[i].rfind("gpu ", 0) == 0 || lines[i].rfind("gantrel MAP", 0) == 0 ||
                lines[i].rfind("gantrel PORT", 0) == 0) {
                gpu.push_back(lines[i].substr(lines[i].find(' ', 4) + 1));
            }
        }
        return gpu;
    }

private:
    std::size_t m_start;
};

TEST(RegisterAperture, MappedWindowIsChosenWhenTheRegistersAnswerThere)
{
    StartWithGpu();
    auto& device = static_cast<CRegisterTestDevice&>(DeviceAt());
    EXPECT_TRUE(device.IsApertureMapped());
    EXPECT_EQ(device.ApertureTests(), 1u);
    EXPECT_EQ(CommandWord(1), 0x2);
    EXPECT_THAT(LogLines("DetectRegisterAperture() - Detected"),
                ElementsAre(HasSubstr("Using memory mapped aperture = 1")));
    EXPECT_THAT(TraceLines("io_pair"), SizeIs(0));
}

TEST(RegisterAperture, IOPairIsChosenWhenTheWindowDoesNotAnswer)
{
    TestGpu gpu;
    gpu.gpuParams = {{"memory_decode", false}};
    StartWithGpu(gpu);
    EXPECT_EQ(static_cast<CRegisterTestDevice&>(DeviceAt()).ApertureTests(), 2u);
    EXPECT_EQ(CommandWord(1), 0x1);
    EXPECT_THAT(LogLines("DetectRegisterAperture() - Detected"),
                ElementsAre(HasSubstr("Using memory mapped aperture = 0")));
    EXPECT_THAT(TraceLines("io_pair offset=0x100 value=0x5AA5C33C"), SizeIs(2));
}

TEST(RegisterAperture, NeitherPathLeavesBothDecodesOnAndTheDeviceOut)
{
    TestGpu gpu;
    gpu.gpuParams = {{"memory_decode", false}};
    gpu.ioBar = false;
    InstallTestMachine(nlohmann::json{{"pci", {TestGpuFunction(gpu)}}});
    char errorText[255] = {};
    EXPECT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(CommandWord(1), 0x3);
    EXPECT_THAT(LogLines("Using memory mapped aperture"), SizeIs(0));
}

struct PathCase {
    const char* name;
    std::uint32_t windowSize;
    bool memoryDecode;
    std::uint32_t index;
    std::vector<std::string> readLines;

    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
};

class RegisterPath : public testing::TestWithParam<PathCase> {};

TEST_P(RegisterPath, ExportReachesTheRegisterThroughItsPath)
{
    const PathCase& c = GetParam();
    FamilyScript().registerWindowSize = c.windowSize;
    TestGpu gpu;
    gpu.registerBarSize = c.windowSize;
    gpu.gpuParams = {{"memory_decode", c.memoryDecode}, {"dwords", {{std::to_string(c.index * 4), 0x600D}}}};
    StartWithGpu(gpu);

    const TraceMark mark;
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MMRegRead32(HandleAt(), c.index, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x600Du);
    EXPECT_EQ(mark.GpuLines(), c.readLines);

    ASSERT_EQ(PRAVIK_MMRegWrite32(HandleAt(), c.index, 0xBEEF), PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuOn().Peek(c.index * 4), 0xBEEFu);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RegisterPath,
    testing::Values(
        PathCase{"LastWindowDwordIsOneLoad", 0x10000, true, 0x3FFF,
                 {"READ direct offset=0xFFFC value=0x600D"}},
        PathCase{"FirstDwordPastTheWindowGoesThroughThePair", 0x10000, true, 0x4000,
                 {"WRITE direct offset=0x0 value=0x10000", "READ mm_pair offset=0x10000 value=0x600D"}},
        PathCase{"LargerWindowReachesHighIndicesDirectly", 0x40000, true, 0x4B0A,
                 {"READ direct offset=0x12C28 value=0x600D"}},
        PathCase{"IOPathServesEvenOffsetZero", 0x10000, false, 0x0,
                 {"PORT_WRITE port=0xE100 width=4 data=0x0 affinity=0x1 -> ok",
                  "READ io_pair offset=0x0 value=0x600D",
                  "PORT_READ port=0xE104 width=4 affinity=0x1 -> data=0x600D"}}),
    [](const testing::TestParamInfo<PathCase>& path) { return path.param.name; });

// Before the aperture is mapped, every access maps four bytes through the access object.
TEST(RegisterAperture, UnmappedDeviceReadsThroughTheAccessObject)
{
    StartWithGpu();
    std::unique_ptr<CGraphicsDevice> device(pravik::CreateDeviceFromRegistry(
        kRegisterTestId, 1, 0, static_cast<std::uint32_t>(RegisterBarAddress(1)), 0, 0, 0,
        IOBarAddress(1)));
    GpuOn().Poke(0x20000, 0x77);

    const TraceMark mark;
    EXPECT_EQ(device->MMRegRead32(0x20000 / 4), 0x77u);
    const std::vector<std::string> lines = mark.GpuLines();
    ASSERT_THAT(lines, SizeIs(4));
    EXPECT_THAT(lines[0], HasSubstr("MAP physical=0xF1000000 length=0x4"));
    EXPECT_EQ(lines[1], "WRITE direct offset=0x0 value=0x20000");
    EXPECT_THAT(lines[2], HasSubstr("MAP physical=0xF1000004 length=0x4"));
    EXPECT_EQ(lines[3], "READ mm_pair offset=0x20000 value=0x77");
}

// Reads of registers first, first + 1, ...: the words, every trace line they left and the
// virtual time they took.
struct Reads {
    std::vector<std::uint32_t> words;
    std::vector<std::string> lines;
    std::uint64_t ticks = 0;

    bool operator==(const Reads&) const = default;
    friend void PrintTo(const Reads& reads, std::ostream* out)
    {
        *out << testing::PrintToString(reads.words) << " " << testing::PrintToString(reads.lines)
             << " in " << reads.ticks;
    }
};

template <typename ReadAll>
Reads Traced(pravik::sim::Machine& machine, std::uint32_t count, ReadAll readAll)
{
    Reads reads;
    reads.words.assign(count, 0xC0FFEE);
    const std::size_t start = TraceLines().size();
    const std::uint64_t before = machine.Clock().Now();
    readAll(reads.words.data());
    reads.ticks = machine.Clock().Now() - before;
    const std::vector<std::string> lines = TraceLines();
    reads.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end());
    return reads;
}

struct BurstCase {
    const char* name;
    std::uint32_t windowSize;
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t burst;  // words the window reaches
    const char* traced;   // in a line of the reads

    friend void PrintTo(const BurstCase& c, std::ostream* out) { *out << c.name; }
};

class RegisterBurst : public testing::TestWithParam<BurstCase> {};

TEST_P(RegisterBurst, ReadsWhatSingleReadsReadInTheirOrderAndStopsWhereTheWindowEnds)
{
    const BurstCase& c = GetParam();
    FamilyScript().registerWindowSize = c.windowSize;
    TestGpu gpu;
    gpu.registerBarSize = 0x20000;
    pravik::sim::Machine& machine = StartWithGpu(gpu);
    // The index/data pair at 0x0 and 0x4 reads the register 0x20 names.
    GpuOn().Poke(0x0, 0x20);
    for (std::uint32_t offset = 0x8; offset < 0x20; offset += 4) {
        GpuOn().Poke(offset, 0x1000 + offset);
    }
    GpuOn().Poke(0x20, 0x600D);
    GpuOn().Poke(0xFFF8, 0xF8);
    GpuOn().Poke(0xFFFC, 0xFC);
    CGraphicsDevice& device = DeviceAt();

    std::uint32_t burst = 0;
    const Reads many = Traced(machine, c.count, [&](std::uint32_t* words) {
        burst = device.MMRegReadMany(c.first, words, c.count);
    });
    const Reads singles = Traced(machine, c.burst, [&](std::uint32_t* words) {
        for (std::uint32_t k = 0; k < c.burst; ++k) {
            words[k] = device.MMRegRead32(c.first + k);
        }
    });
    EXPECT_EQ(burst, c.burst);
    Reads burstPart = many;
    burstPart.words.resize(c.burst);
    EXPECT_EQ(burstPart, singles);
    EXPECT_THAT(std::vector<std::uint32_t>(many.words.begin() + c.burst, many.words.end()),
                testing::Each(0xC0FFEEu))
        << "words past the window stay as they were";
    EXPECT_THAT(singles.lines, SizeIs(c.burst)) << "one trace line a read";
    if (c.burst > 0) {
        EXPECT_THAT(many.lines, testing::Contains(HasSubstr(c.traced)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RegisterBurst,
    testing::Values(
        // Plain words and the pair's data word, which reads another register.
        BurstCase{"AcrossThePairAndPlainWords", 0x10000, 0, 9, 9,
                  "READ mm_pair offset=0x20 value=0x600D"},
        BurstCase{"UpToTheLastWordOfTheWindow", 0x10000, 0x3FFE, 2, 2,
                  "READ direct offset=0xFFFC value=0xFC"},
        BurstCase{"StopsAtTheFirstWordPastTheWindow", 0x10000, 0x3FFE, 5, 2,
                  "READ direct offset=0xFFFC value=0xFC"},
        BurstCase{"StartPastTheWindowReadsNone", 0x10000, 0x4000, 3, 0, ""},
        // The window's last word sticks out of the mapping: all ones and an unmapped line.
        BurstCase{"AWordOutOfTheMappingReadsAllOnes", 0x10002, 0x3FFF, 3, 2, "unmapped"},
        BurstCase{"NoWords", 0x10000, 0x10, 0, 0, ""}),
    [](const testing::TestParamInfo<BurstCase>& burst) { return burst.param.name; });

TEST(RegisterBurst, PathsOtherThanTheMappedWindowReadNone)
{
    TestGpu gpu;
    gpu.gpuParams = {{"memory_decode", false}};
    StartWithGpu(gpu);
    std::unique_ptr<CGraphicsDevice> unmapped(pravik::CreateDeviceFromRegistry(
        kRegisterTestId, 1, 0, static_cast<std::uint32_t>(RegisterBarAddress(1)), 0, 0, 0,
        IOBarAddress(1)));
    std::uint32_t words[2] = {};
    const std::size_t lines = TraceLines().size();
    EXPECT_EQ(DeviceAt().MMRegReadMany(0x10, words, 2), 0u) << "the I/O pair";
    EXPECT_EQ(unmapped->MMRegReadMany(0x10, words, 2), 0u) << "no aperture mapped yet";
    EXPECT_EQ(TraceLines().size(), lines);
}

class WaitForRegister : public testing::Test {
protected:
    void SetUp() override { m_machine = &StartWithGpu(); }

    // Reads of the register and whole milliseconds of delay that the wait took.
    std::pair<std::size_t, std::uint64_t> Wait(bool expectedResult, std::uint32_t expected,
                                               std::uint32_t mask, std::uint32_t retries,
                                               std::uint32_t mode)
    {
        const std::size_t before = TraceLines("READ direct offset=0x200 ").size();
        const std::uint64_t start = m_machine->Clock().Now();
        EXPECT_EQ(DeviceAt().WaitForRegister(0x80, expected, mask, retries, mode), expectedResult);
        return {TraceLines("READ direct offset=0x200 ").size() - before,
                (m_machine->Clock().Now() - start) / (pravik::sim::VirtualClock::kFrequency / 1000)};
    }

    pravik::sim::Machine* m_machine = nullptr;
};

TEST_F(WaitForRegister, ModesCompareTheMaskedValuesAndSucceedAtTheFirstMatch)
{
    GpuOn().Poke(0x200, 0x1234);
    EXPECT_EQ(Wait(true, 0xFF34, 0xFF, 3, CGraphicsDevice::kWaitEqual), std::make_pair(std::size_t{1}, std::uint64_t{0}));
    EXPECT_EQ(Wait(true, 0x35, 0xFF, 3, CGraphicsDevice::kWaitBelow).first, 1u);
    EXPECT_EQ(Wait(true, 0x33, 0xFF, 3, CGraphicsDevice::kWaitAbove).first, 1u);
    EXPECT_EQ(Wait(true, 0x00, 0xFF, 3, CGraphicsDevice::kWaitNotEqual).first, 1u);
}

TEST_F(WaitForRegister, RetriesReadAgainAfterAMillisecondEach)
{
    EXPECT_EQ(Wait(false, 1, 1, 0, CGraphicsDevice::kWaitEqual), std::make_pair(std::size_t{1}, std::uint64_t{0}));
    EXPECT_EQ(Wait(false, 1, 1, 4, CGraphicsDevice::kWaitEqual), std::make_pair(std::size_t{5}, std::uint64_t{4}));
    EXPECT_EQ(Wait(false, 0, 0, 2, 5), std::make_pair(std::size_t{3}, std::uint64_t{2}));
}

}  // namespace
