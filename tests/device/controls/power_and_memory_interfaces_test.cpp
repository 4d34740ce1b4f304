// What the power-management, power-state and memory interfaces answer where a family gives no
// body of its own.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "tests/support/refusing_controls.h"

namespace pravik::test {
namespace {

class CValueRegister : public CPowerManagementControl::CRegister {
public:
    using CRegister::CRegister;
    bool Read() override { return true; }
    bool Write() override { return true; }
};

class CListingPowerManagementControl : public CPowerManagementControl {
public:
    using CPowerManagementControl::CPowerManagementControl;
    void Add(std::unique_ptr<CRegister> reg) { m_registers.push_back(std::move(reg)); }
};

TEST(PowerAndMemoryInterfaces, PowerManagementRegistersAndTheirFieldsAreLookedUpByIndex)
{
    CListingPowerManagementControl control(nullptr);
    auto reg = std::make_unique<CValueRegister>(nullptr, "PM_STATUS");
    reg->AddField(std::make_unique<CPowerManagementControl::CField>(reg.get(), "ENABLE", 1, 0, 0));
    reg->AddField(std::make_unique<CPowerManagementControl::CField>(reg.get(), "LEVEL", 2, 4, 7));
    CPowerManagementControl::CRegister* added = reg.get();
    control.Add(std::move(reg));

    EXPECT_EQ(control.GetRegisterCount(), 1u);
    EXPECT_EQ(control.GetRegister(0), added);
    EXPECT_EQ(control.GetRegister(1), nullptr);
    EXPECT_EQ(added->GetName(), "PM_STATUS");
    EXPECT_EQ(added->GetValues().size(), 1u);
    ASSERT_EQ(added->GetFieldCount(), 2u);
    EXPECT_EQ(added->GetField(1)->m_name, "LEVEL");
    EXPECT_EQ(added->GetField(1)->m_firstBit, 4u);
    EXPECT_EQ(added->GetField(1)->m_pOwner, added);
    try {
        added->GetField(2);
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "CPowerManagementControl::CRegister::GetField() - Index to "
                     "field larger than number of fields available.");
    }
}

TEST(PowerAndMemoryInterfaces, ThePowerStateControlKeepsFlagsAndCountsActiveStates)
{
    CRefusingWattmodeControl control(nullptr);
    control.maxStates = 3;
    std::uint32_t value = 7;
    EXPECT_TRUE(control.MCUcodeInUse());
    EXPECT_FALSE(control.LoadWMLibMcUcode());
    EXPECT_EQ(control.GetWattmodeModeFlags(), 0);
    EXPECT_EQ(control.SetWattmodeModeFlags(0xA5), 0xA5);
    EXPECT_EQ(control.GetWattmodeModeFlags(), 0xA5);
    EXPECT_TRUE(control.IsDpmStateActive(0, 2));
    EXPECT_FALSE(control.IsDpmStateActive(0, 3));
    EXPECT_FALSE(control.GetDPMDomainState(0, &value));
    EXPECT_FALSE(control.IsDPMDomainSupported(0));
    EXPECT_FALSE(control.SetDpmStateActive(0, 1, true));
    EXPECT_FALSE(control.ApplyStateAdjustRules(0));
    EXPECT_FALSE(control.IsSMCUcodeOverrideSupported());
    EXPECT_FALSE(control.OverrideSMCUcode("smc.bin"));
    EXPECT_FALSE(control.OverrideMCUcode("mc.bin"));
    EXPECT_FALSE(control.QueryInferredStatesGeneration());
    EXPECT_FALSE(control.OverrideParam(1));
    EXPECT_EQ(value, 7u);
}

// The quality-check, training and failure-bit operations of a family without them throw.
TEST(PowerAndMemoryInterfaces, AnEDCControlWithoutChannelOperationsThrows)
{
    CRefusingEDCControl control(nullptr);
    EXPECT_EQ(control.GetTileCount(), 0u);
    EXPECT_THROW(control.GetMCChannelName(0), std::runtime_error);
    EXPECT_THROW(control.GetMCTrainCount(0), std::runtime_error);
    EXPECT_THROW(control.ResetMCDBIFailureBits(0), std::runtime_error);
    EXPECT_FALSE(control.OutlierInit(0, "report.txt", 0));
    EXPECT_FALSE(control.OutlierDumpInfo(0));
    EXPECT_FALSE(control.OutlierEnd());
}

}  // namespace
}  // namespace pravik::test
