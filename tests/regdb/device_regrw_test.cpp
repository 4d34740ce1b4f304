/*
 * Tests the register accessors and the expression evaluator on a bare device over a simulated
 * machine. InstallMachine places a PCI display function with known dwords in its BARs, and each
 * test calls it before constructing the device. Writes made through an accessor or an expression
 * are then checked with the device's own register calls, so both paths must reach the same
 * registers.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/regdb/register_evaluator.h"
#include "pravik/regdb/regrw_cfg.h"
#include "pravik/regdb/regrw_io.h"
#include "pravik/regdb/regrw_mm.h"
#include "tests/regdb/tovrel/tovrel_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The bus and base addresses go both to the device's constructor and to the simulated function;
// the two must agree for accesses to land in the BARs.
constexpr std::uint8_t kBus = 1;
constexpr std::uint32_t kRegisterBase = 0xC0000000;
constexpr std::uint16_t kIoBase = 0xE000;

// A device of no family: the register operations of the base device class.
class PlainGraphicsDevice : public CGraphicsDevice {
public:
    PlainGraphicsDevice() : CGraphicsDevice(kBus, 0, kRegisterBase, 0, 0xD0000000, 0, kIoBase) {}
    bool Initialize() override { return true; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
};

// A Morvane display function whose register BAR holds REG_A (0x1234) of the minimal chip.
void InstallMachine()
{
    pravik::sim::PciFunctionBuilder display = pravik::sim::DisplayFunction(kBus, 0, 0, 0x1002, 0x6700);
    display
        .Bar(nlohmann::json{{"index", 0}, {"kind", "mem32"}, {"address", kRegisterBase}, {"size", 0x1000000},
                            {"params", {{"dwords", {{"0x1234", "0x0000A5FF"}, {"0x38", "0xFFFF0000"}}}}}})
        .Bar(2, "mem32", 0xD0000000, 0x10000)
        .Bar(nlohmann::json{{"index", 4}, {"kind", "io"}, {"address", kIoBase}, {"size", 256},
                            {"params", {{"dwords", {{"0x8", "0x99"}}}}}});
    // ASSERT_TRUE can only be used in a function returning void, so this helper must keep that
    // return type.
    ASSERT_TRUE(pravik::sim::InstallMachine(pravik::sim::MachineWithFunctions({display})));
}

TEST(DeviceRegRW, AccessorsReachTheDevicesRegisterSpaces)
{
    InstallMachine();
    PlainGraphicsDevice device;
    CREGRW_MM mm(&device);
    CREGRW_IO io(&device);
    CREGRW_CFG cfg(&device);
    EXPECT_EQ(mm.GetKind(), CREGRW::kMemoryMapped);
    EXPECT_EQ(io.GetKind(), CREGRW::kIo);
    EXPECT_EQ(cfg.GetKind(), CREGRW::kConfiguration);
    EXPECT_TRUE(mm.GetName().empty());

    std::uint32_t value = 0;
    EXPECT_TRUE(mm.Read(0x1236, &value));  // the two low bits are dropped
    EXPECT_EQ(value, 0x0000A5FFu);
    EXPECT_TRUE(mm.Write(0x1234, 0x12345678));
    // MMRegRead32 counts in dwords while the accessor takes byte offsets: 0x1234 / 4 = 0x48D.
    EXPECT_EQ(device.MMRegRead32(0x48D), 0x12345678u);
    EXPECT_TRUE(cfg.Read(0, &value));
    // The first configuration dword holds the device id 0x6700 in its high half and the vendor id
    // 0x1002 in its low half.
    EXPECT_EQ(value, 0x67001002u);
    EXPECT_TRUE(io.Read(0x8, &value));
    EXPECT_EQ(value, 0x99u);
    EXPECT_TRUE(io.Write(0x8, 0x42));
    EXPECT_EQ(device.ReadIOReg32(0x8), 0x42u);
    // 0x10000 doesn't fit in 16 bits, and both directions must report failure.
    EXPECT_FALSE(io.Read(0x10000, &value));
    EXPECT_FALSE(io.Write(0x10000, 1));
}

TEST(DeviceRegRW, ExpressionsOnADeviceOverItsChipDatabase)
{
    InstallMachine();
    pravik::test::WriteFile("morvane.tovrel", pravik::test::kMinimalChip);
    PlainGraphicsDevice device;
    std::vector<std::unique_ptr<CREGRW>> accessors;
    accessors.push_back(std::make_unique<CREGRW_MM>(&device));
    accessors.push_back(std::make_unique<CREGRW_CFG>(&device));
    accessors.push_back(std::make_unique<CREGRW_IO>(&device));
    CaptureStdout();
    // The accessors move into the evaluator but still point at the device, which is declared
    // earlier and so outlives them.
    std::optional<PreparedEvaluator> prepared =
        PrepareRegisterEvaluator(device.GetVendorID(), device.GetDeviceID(), std::move(accessors));
    GetCapturedStdout();
    ASSERT_TRUE(prepared);

    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    std::string name;
    bool isRead = false;
    ASSERT_TRUE(prepared->access->EvaluateExpression("GPUF0REG:REG_A.FLD=ON", &offset, &value, name, &isRead));
    // The register started as 0x0000A5FF. Setting the field turns 0xA5 into 0x01 and keeps the low
    // byte 0xFF, so the write must preserve the other bits.
    EXPECT_EQ(device.MMRegRead32(0x1234 / 4), 0x000001FFu);
    ASSERT_TRUE(prepared->access->EvaluateExpression("REG_A.FLD", &offset, &value, name, &isRead));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(name, "ON");
    // TESTIND is behind T_INDEX (0x38, bits 7:0) and T_DATA (0x3C).
    device.MMRegWrite32(0x3C / 4, 0xBEEF);
    ASSERT_TRUE(prepared->access->EvaluateExpression("TESTIND:REG_I", &offset, &value, name, &isRead));
    EXPECT_EQ(value, 0xBEEFu);
    // Reading REG_I put its index 0x10 into bits 7:0 of T_INDEX, and the upper half kept its
    // initial 0xFFFF.
    EXPECT_EQ(device.MMRegRead32(0x38 / 4), 0xFFFF0010u);
}

}  // namespace
