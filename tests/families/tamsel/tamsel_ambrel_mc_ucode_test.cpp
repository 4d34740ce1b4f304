// The Tamsel power-state control on an Ambrel-generation device: the built-in load takes the
// power-state manager's MC firmware descriptor of the chip (the second GDDR5 variant first) in
// place of a set an override left, and writes it to the simulated memory controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/families/tamsel/tamsel_wattmode_control.h"
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/mc_io_debug.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kMemoryType = 2688;
constexpr std::uint32_t kSequencerStatus = 2676;
constexpr std::uint32_t kLoadComplete = 1u << 8;

struct AmbrelChipCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t memoryType;
    std::uint32_t descriptor;
};

void PrintTo(const AmbrelChipCase& chip, std::ostream* out)
{
    *out << chip.name;
}

class AmbrelMcUcode : public testing::TestWithParam<AmbrelChipCase> {
protected:
    void SetUp() override
    {
        RegisterDeviceFactory(GetParam().deviceId, CreateFamilyDevice<CRegisterTestDevice>);
        TestGpu gpu;
        gpu.deviceId = GetParam().deviceId;
        StartWithGpu(gpu);
        GpuOn().Poke(kMemoryType * 4, GetParam().memoryType);
        GpuOn().Poke(kSequencerStatus * 4, kLoadComplete);
    }
};

TEST_P(AmbrelMcUcode, TheBuiltInLoadWritesTheChipsDescriptor)
{
    CTamselWattmodeControl control(&DeviceAt());
    WriteFile(
        "mcucode.h",
        "#define MC_ME_VERSION 0x1\n#define DPM_THRESHOLD 0\n#define MC_REG_IODEBUG_SIZE 1\n"
        "#define MC_ME_UCODE_SIZE 1\nstatic const unsigned aMC_REG_IODEBUG[] = {0x9F, 0x1,};\n"
        "static const unsigned aMC_ME_UCODE[] = {0xDEADBEEF,};\n");
    ASSERT_TRUE(control.OverrideMCUcode("mcucode.h"));
    ASSERT_TRUE(control.LoadWMLibMcUcode());
    const ZYM_MCFirmware& firmware = *ZylAmbrel_GetMCFirmware(GetParam().descriptor);
    std::vector<std::uint32_t> words = RegisterWrites(kSequencerData);
    ASSERT_EQ(words.size(), 1 + firmware.microcodeCount);
    EXPECT_EQ(words[1], firmware.microcode[0]);
    EXPECT_EQ(words.back(), firmware.microcode[firmware.microcodeCount - 1]);
    EXPECT_EQ(RegisterWrites(kIoDebugIndex).size(), 1 + firmware.pairCount);
    EXPECT_EQ(LogLines("LoadWMLibMcUcode - Ambrel mcucode selected.").size(), 1u);
    EXPECT_EQ(
        LogLines("LoadWMLibMcUcode - MC ucode entries = " + std::to_string(firmware.microcodeCount))
            .size(),
        1u);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, AmbrelMcUcode,
    testing::Values(AmbrelChipCase{"Quist", 0x6720, 0x50000000, ZylAmbrel_MCFirmware20},
                    AmbrelChipCase{"Felvo", 0x6740, 0x50000000, ZylAmbrel_MCFirmware40},
                    AmbrelChipCase{"Nambre", 0x6760, 0x50000000, ZylAmbrel_MCFirmware60},
                    AmbrelChipCase{"SecondGddr5", 0x6840, 0x58000000,
                                   ZylAmbrel_MCFirmwareSecondGDDR5}),
    [](const testing::TestParamInfo<AmbrelChipCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace pravik::test
