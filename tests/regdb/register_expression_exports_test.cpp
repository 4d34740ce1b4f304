// Register-expression exports on simulated GPUs whose ids name a chip file of our own under
// TOVRELPATH: fields through the memory-mapped, I/O and configuration spaces and an indirect
// space behind the GPU's index/data pair.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Two ids of one ASIC, whose chip file is halvo.tovrel, served by the test family here.
constexpr std::uint16_t kChipId = 0x9420;
constexpr std::uint16_t kSecondChipId = 0x9421;
// The same ASIC on a device that has no register-capture control.
constexpr std::uint16_t kNoCaptureId = 0x9422;
constexpr const char* kChipFile = "chips/halvo.tovrel";
// Preset for the caller's outputs. Unlike zero, it cannot be mistaken for a value that a failing
// call cleared.
constexpr std::uint32_t kRegisterExpressionExportsUntouched = 0xCAFEF00D;

class CNoCaptureDevice : public CRegisterTestDevice {
public:
    using CRegisterTestDevice::CRegisterTestDevice;
    // A null control makes the register-expression exports answer "not supported" instead of
    // "failed".
    CRegCaptureControl* GetRegCaptureControl() override { return nullptr; }
};

const bool g_registered =
    pravik::RegisterDeviceFactory(kChipId, pravik::CreateFamilyDevice<CRegisterTestDevice>) &&
    pravik::RegisterDeviceFactory(kSecondChipId, pravik::CreateFamilyDevice<CRegisterTestDevice>) &&
    pravik::RegisterDeviceFactory(kNoCaptureId, pravik::CreateFamilyDevice<CNoCaptureDevice>);

// MMIND sits behind the GPU's own index/data pair at bytes 0 and 4 of the register BAR;
// GPUBLOCKIO holds the I/O BAR's pair onto the same registers.
const char* const kRegisterExpressionExportsChip =
    R"(SECTION_START CHIP_INFO DESCRIPTION = "t"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
  CHIP_SPACE GPUF0PCIE { TYPE = CFG; DESCRIPTION = "cfg"; SIZE = 256; BASE = FIXED 0; IRQ = NONE; IRQ_DEFAULT = DISABLE; };
  CHIP_SPACE GPUBLOCKIO { TYPE = IO; DESCRIPTION = "io"; SIZE = 256; BASE = FIXED 0; };
  CHIP_SPACE MMIND { TYPE = INT; SIZE = 1 MB; INDEX_FLD_REG_NAME = "MM_INDEX"; INDEX_FLD_NAME = "MM_OFFSET";
                     DATA_FLD_REG_NAME = "MM_DATA"; DATA_FLD_NAME = "MM_DATA"; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "B"; DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
  CG_CTRL <GPUF0REG:0x1234> 32 { MODE 15:8 ALPHA { "OFF", "ON", "AUTOMATIC" }; LOW 3:0 NUM; };
  MM_INDEX <GPUF0REG:0x0> 32 { MM_OFFSET 30:0 INDEX = MMIND; };
  MM_DATA <GPUF0REG:0x4> 32 { MM_DATA 31:0 DATA = MMIND; };
  FAR_CTRL <MMIND:0x20000> 32 { STATE 5:4 ALPHA { "IDLE", "BUSY" }; };
  CFG_SCRATCH <GPUF0PCIE:0x4C> 32 { HIGH 31:16 NUM; };
  IO_INDEX <GPUBLOCKIO:0x0> 32 { ALL 31:0 NUM; };
  IO_DATA <GPUBLOCKIO:0x4> 32 { ALL 31:0 NUM; };
SECTION_END
)";

// The presets mark what a call left alone: isRead starts at 7, while a successful call stores 0 or
// 1.
struct Evaluation {
    ExportResult result = PRAVIK_RESULT_FAILED;
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    std::uint32_t isRead = 7;
    std::string name;
};

struct Details {
    ExportResult result = PRAVIK_RESULT_FAILED;
    std::uint32_t space = 0;
    std::uint32_t offset = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// Each test decides when the chip file appears and which GPUs are started, since both the order of
// these steps and the absence of the file are under test.
class RegisterExpressionExports : public testing::Test {
protected:
    void SetUp() override
    {
        // The factories are registered during static initialization; if one was refused, no GPU
        // here would get its device class, so the test stops at once.
        ASSERT_TRUE(g_registered);
        // The search path is made absolute, so it does not depend on how a relative path would be
        // resolved. The directory is created here, but the chip file is left to WriteChip, because
        // some tests start without it.
        setenv("TOVRELPATH", (std::filesystem::current_path() / "chips").c_str(), 1);
        std::filesystem::create_directory("chips");
    }

    static void WriteChip() { WriteFile(kChipFile, kRegisterExpressionExportsChip); }

    // Starts one GPU for each id, on buses 1, 2 and so on, all with the same register contents.
    // 0x2F5 at 0x1234 gives CG_CTRL a MODE of 2 and a LOW of 5, and 0x10 at 0x20000 gives FAR_CTRL
    // a STATE of 1.
    static void Start(const std::vector<std::uint16_t>& ids)
    {
        std::vector<nlohmann::json> functions;
        std::uint8_t bus = 1;
        for (std::uint16_t id : ids) {
            TestGpu gpu;
            gpu.bus = bus++;
            gpu.deviceId = id;
            gpu.gpuParams = {{"dwords", {{"0x1234", "0x000002F5"}, {"0x20000", "0x00000010"}}}};
            functions.push_back(TestGpuFunction(gpu));
        }
        StartWithGpus(functions);
    }

    // The index picks the device in the order started, counting from zero. The name buffer is
    // preset and copied back even after a failure, so "untouched" in the result means that the
    // export did not write to it.
    static Evaluation Evaluate(const char* expression, std::uint32_t index = 0)
    {
        Evaluation evaluation;
        char name[32] = "untouched";
        CaptureStdout();  // the chip reader reports on standard output
        evaluation.result = PRAVIK_EvaluateRegisterExpression(HandleAt(index), expression, &evaluation.offset,
                                                              &evaluation.value, &evaluation.isRead, name,
                                                              sizeof name);
        GetCapturedStdout();
        evaluation.name = name;
        return evaluation;
    }

    static Details Retrieve(const char* expression)
    {
        Details details;
        CaptureStdout();
        details.result = PRAVIK_RetrieveRegisterDetails(HandleAt(), expression, &details.space, &details.offset,
                                                        &details.start, &details.end);
        GetCapturedStdout();
        return details;
    }

    // The GPU register accesses since the count of lines given.
    static std::vector<std::string> GpuAccessesAfter(std::size_t seen)
    {
        std::vector<std::string> lines = TraceLines("gpu ");
        // A test notes the count of lines before its call and passes it here. The smaller of the
        // two counts keeps the erased range inside the vector if fewer lines are found than were
        // noted.
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(seen, lines.size())));
        return lines;
    }
};

TEST_F(RegisterExpressionExports, FieldsOfMemoryMappedRegistersWithTheirValueNames)
{
    WriteChip();
    Start({kChipId});

    // 0x2F5 has 2 in bits 15:8, which is the third name of MODE.
    const Evaluation field = Evaluate("CG_CTRL.MODE");
    EXPECT_EQ(field.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(field.offset, 0x1234u);
    EXPECT_EQ(field.value, 2u);
    EXPECT_EQ(field.name, "AUTOMATIC");
    EXPECT_EQ(field.isRead, 1u);
    EXPECT_EQ(Evaluate("GPUF0REG:CG_CTRL").value, 0x2F5u);

    // Taken after the reads above, so the list below holds just the accesses of the write.
    const std::size_t seen = TraceLines("gpu ").size();
    const Evaluation write = Evaluate("cg_ctrl.mode=ON");
    EXPECT_EQ(write.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(write.isRead, 0u);
    EXPECT_EQ(write.value, 0u);
    EXPECT_EQ(write.name, "");
    // MODE changes from 2 to 1 while the low byte 0xF5 stays: 0x2F5 becomes 0x1F5. This takes one
    // read and one write.
    EXPECT_EQ(GpuOn().Peek(0x1234), 0x1F5u);
    EXPECT_THAT(GpuAccessesAfter(seen), ElementsAre(HasSubstr("READ direct offset=0x1234 value=0x2F5"),
                                                    HasSubstr("WRITE direct offset=0x1234 value=0x1F5")));
    // LOW covers bits 3:0, so 0xA replaces the 5 and 0x1F5 becomes 0x1FA.
    EXPECT_EQ(Evaluate("CG_CTRL.LOW=0x0a").result, PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuOn().Peek(0x1234), 0x1FAu);

    // A value name the field does not have writes nothing, in the register or to the caller;
    // nor does an unknown register.
    const Evaluation refused = Evaluate("CG_CTRL.MODE=MANUAL");
    EXPECT_EQ(refused.result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(refused.name, "untouched");
    EXPECT_EQ(refused.isRead, 7u);
    EXPECT_EQ(Evaluate("NO_SUCH_REG").result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Evaluate(nullptr).result, PRAVIK_RESULT_FAILED);
    // The value is still the one left by the last successful write, after all three failures.
    EXPECT_EQ(GpuOn().Peek(0x1234), 0x1FAu);
}

// A failed evaluation writes none of the caller's values, and a number with a minus sign
// (which would otherwise be read as its magnitude) is refused before anything is read.
TEST_F(RegisterExpressionExports, RefusedExpressionsWriteNothing)
{
    WriteChip();
    Start({kChipId});
    const std::size_t seen = TraceLines("gpu ").size();
    // The first three fail while parsing, the value name fails after the register was read, and
    // the unknown register fails at lookup. The caller's outputs have to survive at each of these
    // stages.
    for (const char* expression :
         {"CG_CTRL[-1:0]", "CG_CTRL(-1)", "CG_CTRL.LOW=-1", "CG_CTRL.MODE=MANUAL", "NO_SUCH_REG"}) {
        char name[16] = "untouched";
        std::uint32_t offset = kRegisterExpressionExportsUntouched;
        std::uint32_t value = kRegisterExpressionExportsUntouched;
        std::uint32_t isRead = kRegisterExpressionExportsUntouched;
        CaptureStdout();
        EXPECT_EQ(PRAVIK_EvaluateRegisterExpression(HandleAt(), expression, &offset, &value,
                                                    &isRead, name, sizeof name),
                  PRAVIK_RESULT_FAILED)
            << expression;
        GetCapturedStdout();
        EXPECT_EQ(offset, kRegisterExpressionExportsUntouched) << expression;
        EXPECT_EQ(value, kRegisterExpressionExportsUntouched) << expression;
        EXPECT_EQ(isRead, kRegisterExpressionExportsUntouched) << expression;
        EXPECT_STREQ(name, "untouched") << expression;
    }
    std::uint32_t details[4] = {
        kRegisterExpressionExportsUntouched, kRegisterExpressionExportsUntouched,
        kRegisterExpressionExportsUntouched, kRegisterExpressionExportsUntouched};
    EXPECT_EQ(PRAVIK_RetrieveRegisterDetails(HandleAt(), "CG_CTRL.MODE[-1:0]", &details[0],
                                             &details[1], &details[2], &details[3]),
              PRAVIK_RESULT_FAILED);
    // CRegisterAccess::RetrieveRegisterDetails zeroes the kind on failure, but that must not reach
    // the caller of the export, whose four values stay as they were.
    EXPECT_THAT(details, testing::Each(kRegisterExpressionExportsUntouched));
    // Three of the evaluations and the one details call contain a minus sign.
    EXPECT_THAT(LogLines("negative number"), SizeIs(4));
    EXPECT_EQ(GpuOn().Peek(0x1234), 0x2F5u);
    EXPECT_THAT(GpuAccessesAfter(seen), ElementsAre(HasSubstr("READ direct offset=0x1234")))
        << "only the refused value name read the register";
}

// The size counts the terminating null: 5 leaves room for "AUTO", and 10 just holds the nine
// letters of "AUTOMATIC". A size of 0 writes nothing, not even the null, and a cut name still
// counts as success.
TEST_F(RegisterExpressionExports, ValueNameIsCutToTheCallersBuffer)
{
    WriteChip();
    Start({kChipId});
    struct Case {
        std::uint32_t size;
        const char* expected;
    };
    for (const Case& c : {Case{0, "untouched"}, Case{1, ""}, Case{5, "AUTO"}, Case{10, "AUTOMATIC"}}) {
        char name[16] = "untouched";
        std::uint32_t offset = 0;
        std::uint32_t value = 0;
        std::uint32_t isRead = 0;
        CaptureStdout();
        EXPECT_EQ(PRAVIK_EvaluateRegisterExpression(HandleAt(), "CG_CTRL.MODE", &offset, &value, &isRead, name, c.size),
                  PRAVIK_RESULT_OK);
        GetCapturedStdout();
        EXPECT_STREQ(name, c.expected) << "size " << c.size;
        EXPECT_EQ(isRead, 1u);
    }
}

TEST_F(RegisterExpressionExports, IndirectSpaceSelectsThroughTheIndexBeforeTheData)
{
    WriteChip();
    Start({kChipId});

    // The index register is read so that the offset can be merged into its field, then written
    // with 0x20000, and the data read then reaches the far register. Its value 0x10 has 1 in bits
    // 5:4, which is BUSY.
    std::size_t seen = TraceLines("gpu ").size();
    const Evaluation read = Evaluate("MMIND:FAR_CTRL.STATE");
    EXPECT_EQ(read.result, PRAVIK_RESULT_OK);
    // The reported offset is the one inside the indirect space, not that of the data register at
    // 4.
    EXPECT_EQ(read.offset, 0x20000u);
    EXPECT_EQ(read.value, 1u);
    EXPECT_EQ(read.name, "BUSY");
    EXPECT_THAT(GpuAccessesAfter(seen), ElementsAre(HasSubstr("READ direct offset=0x0 "),
                                                    HasSubstr("WRITE direct offset=0x0 value=0x20000"),
                                                    HasSubstr("READ mm_pair offset=0x20000 value=0x10")));

    seen = TraceLines("gpu ").size();
    EXPECT_EQ(Evaluate("MMIND:FAR_CTRL.STATE=IDLE").result, PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuOn().Peek(0x20000), 0u);
    const std::vector<std::string> write = GpuAccessesAfter(seen);
    // Three accesses read the old value; four more read and write the index, then read and write
    // the data. Entries 4 and 6 are therefore the second selection and the final write.
    ASSERT_THAT(write, SizeIs(7));  // the register is read, then selected again and written
    EXPECT_THAT(write[4], HasSubstr("WRITE direct offset=0x0 value=0x20000"));
    EXPECT_THAT(write[6], HasSubstr("WRITE mm_pair offset=0x20000 value=0x0"));
}

// Both spaces are checked down to the bus: the I/O accesses by their port trace, the configuration
// accesses by their PCI trace.
TEST_F(RegisterExpressionExports, IoAndConfigurationSpaces)
{
    WriteChip();
    Start({kChipId});

    // The I/O BAR's pair onto the GPU registers, driven by two expressions.
    EXPECT_EQ(Evaluate("GPUBLOCKIO:IO_INDEX=0x1234").result, PRAVIK_RESULT_OK);
    // Counted after the index was set, so the one access that follows is the data read. It returns
    // 0x2F5 because the pair now points at register 0x1234.
    const std::size_t seen = TraceLines("gpu ").size();
    const Evaluation data = Evaluate("GPUBLOCKIO:IO_DATA");
    EXPECT_EQ(data.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(data.offset, 4u);
    EXPECT_EQ(data.value, 0x2F5u);
    EXPECT_THAT(GpuAccessesAfter(seen), ElementsAre(HasSubstr("READ io_pair offset=0x1234 value=0x2F5")));
    // The ports are the I/O base 0xE100 plus the register offset, so IO_DATA at 4 is port 0xE104.
    // The index assignment reads its port before writing it.
    EXPECT_THAT(TraceLines("gantrel PORT_"), ElementsAre(HasSubstr("PORT_READ port=0xE100 "),
                                                         HasSubstr("PORT_WRITE port=0xE100 width=4 data=0x1234 "),
                                                         HasSubstr("PORT_READ port=0xE104 ")));

    EXPECT_EQ(Evaluate("GPUF0PCIE:CFG_SCRATCH.HIGH=0xBEEF").result, PRAVIK_RESULT_OK);
    std::uint32_t word = 0;
    EXPECT_EQ(PRAVIK_PCIConfigRegRead32(HandleAt(), 0x4C, &word), PRAVIK_RESULT_OK);
    // HIGH covers bits 31:16, so 0xBEEF lands in the upper half. Reading through the plain
    // configuration export confirms the write without going through the expression code.
    EXPECT_EQ(word, 0xBEEF0000u);
    EXPECT_EQ(Evaluate("GPUF0PCIE:CFG_SCRATCH.HIGH").value, 0xBEEFu);
    // The first read and the write belong to the assignment, the next read to the plain export,
    // and the last one to the final evaluation.
    EXPECT_THAT(TraceLines("reg=0x4C "), ElementsAre(HasSubstr("PCI_READ bus=0x1 "),
                                                     HasSubstr("PCI_WRITE bus=0x1 device=0x0 function=0x0 width=4 "
                                                               "reg=0x4C data=0xBEEF0000"),
                                                     HasSubstr("PCI_READ"), HasSubstr("PCI_READ")));
}

TEST_F(RegisterExpressionExports, DetailsWithoutTouchingTheHardware)
{
    WriteChip();
    Start({kChipId});
    const std::size_t seen = TraceLines("gpu ").size();

    // MODE is declared as 15:8, so the start is the lower bit, 8, and the end is the upper, 15.
    // Lower-case names are accepted here as they are in evaluations.
    const Details field = Retrieve("cg_ctrl.mode");
    EXPECT_EQ(field.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(field.space, 1u);
    EXPECT_EQ(field.offset, 0x1234u);
    EXPECT_EQ(field.start, 8u);
    EXPECT_EQ(field.end, 15u);
    EXPECT_THAT(LogLines("CRegCaptureControl::RetrieveRegisterDetails()"),
                ElementsAre(HasSubstr("retrieve register details, regspace = 1, offset = 0x1234, field_start = 8, "
                                      "field_end = 15")));

    // The range counts from the field's lowest bit: HIGH starts at bit 16, so [3:0] gives 16 to
    // 19.
    const Details range = Retrieve("gpuf0pcie:cfg_scratch.high[3:0]");
    EXPECT_EQ(range.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(range.space, 6u);
    EXPECT_EQ(range.offset, 0x4Cu);
    EXPECT_EQ(range.start, 16u);
    EXPECT_EQ(range.end, 19u);

    EXPECT_EQ(Retrieve("MMIND:FAR_CTRL").result, PRAVIK_RESULT_FAILED);  // a space of no known kind
    EXPECT_EQ(Retrieve("NO_SUCH_REG").result, PRAVIK_RESULT_FAILED);
    // Just the two successful calls logged their details; the failed ones added no such line.
    EXPECT_THAT(LogLines("CRegCaptureControl::RetrieveRegisterDetails()"), SizeIs(2));
    EXPECT_THAT(GpuAccessesAfter(seen), IsEmpty());
}

TEST_F(RegisterExpressionExports, DeviceOfNoKnownAsicFailsEveryCall)
{
    WriteChip();
    Start({kRegisterTestId});
    // The second round covers calls made after an attempt has already failed, which must not
    // change the answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(Evaluate("CG_CTRL").result, PRAVIK_RESULT_FAILED);
        EXPECT_EQ(Retrieve("CG_CTRL").result, PRAVIK_RESULT_FAILED);
    }
}

// A details call that finds no chip file leaves the way open for another attempt. Two failures
// come first, to show that repeated ones do no harm, and once the file exists evaluations work as
// well.
TEST_F(RegisterExpressionExports, DetailsTryAgainUntilTheChipFileIsThere)
{
    Start({kChipId});
    EXPECT_EQ(Retrieve("CG_CTRL").result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Retrieve("CG_CTRL").result, PRAVIK_RESULT_FAILED);
    WriteChip();
    EXPECT_EQ(Retrieve("CG_CTRL").result, PRAVIK_RESULT_OK);
    EXPECT_EQ(Evaluate("CG_CTRL").result, PRAVIK_RESULT_OK);
}

// An evaluation that found no chip file ends the attempts of both exports.
TEST_F(RegisterExpressionExports, EvaluationWithoutTheChipFileIsNotRetried)
{
    Start({kChipId});
    // This evaluation comes before the file exists, and its failure is what the device remembers.
    // Writing the file afterwards helps neither export, in contrast to a failure of the details
    // call.
    EXPECT_EQ(Evaluate("CG_CTRL").result, PRAVIK_RESULT_FAILED);
    WriteChip();
    EXPECT_EQ(Evaluate("CG_CTRL").result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Retrieve("CG_CTRL").result, PRAVIK_RESULT_FAILED);
}

TEST_F(RegisterExpressionExports, TwoDevicesOfOneAsicShareOneParse)
{
    WriteChip();
    Start({kChipId, kSecondChipId});
    EXPECT_EQ(Evaluate("CG_CTRL.MODE=OFF", 0).result, PRAVIK_RESULT_OK);
    // With the file gone, the second device can succeed only by using the description already
    // loaded for the first one.
    std::filesystem::remove(kChipFile);

    const Evaluation second = Evaluate("CG_CTRL.MODE", 1);
    EXPECT_EQ(second.result, PRAVIK_RESULT_OK);
    EXPECT_EQ(second.name, "AUTOMATIC");  // its own GPU's register
    // The description is shared but the registers are not: OFF clears bits 15:8 on the first GPU,
    // turning 0x2F5 into 0xF5, and the second keeps its value. GpuOn counts from 1 here, while the
    // index given to Evaluate counts from 0.
    EXPECT_EQ(GpuOn(1).Peek(0x1234), 0xF5u);
    EXPECT_EQ(GpuOn(2).Peek(0x1234), 0x2F5u);
}

// Separates two refusals: a handle of 0 names no device and fails, while a device without a
// capture control is reported as not supported. The chip file is present, so neither result comes
// from a missing description.
TEST_F(RegisterExpressionExports, WithoutDeviceOrControl)
{
    WriteChip();
    Start({kNoCaptureId});
    char name[8] = "kept";
    std::uint32_t word = 0;
    EXPECT_EQ(PRAVIK_EvaluateRegisterExpression(0, "CG_CTRL", &word, &word, &word, name, sizeof name),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_RetrieveRegisterDetails(0, "CG_CTRL", &word, &word, &word, &word), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_EvaluateRegisterExpression(HandleAt(), "CG_CTRL", &word, &word, &word, name, sizeof name),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_RetrieveRegisterDetails(HandleAt(), "CG_CTRL", &word, &word, &word, &word),
              PRAVIK_RESULT_NOT_SUPPORTED);
    // None of the evaluations wrote to the name buffer, whichever way they were refused.
    EXPECT_STREQ(name, "kept");
    char lastError[64] = "";
    EXPECT_EQ(PRAVIK_GetLastErrorMessage(lastError, sizeof lastError), PRAVIK_RESULT_FAILED);  // none set
}

}  // namespace
