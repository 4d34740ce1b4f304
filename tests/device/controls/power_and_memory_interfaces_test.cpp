// What the power-management, power-state and memory interfaces answer where a family gives no
// body of its own, and that every one of them is deleted through its base.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "pravik/device/controls/baco_control.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/dc_counter_control.h"
#include "pravik/device/controls/edc_control.h"
#include "pravik/device/controls/gnb_dpm_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/power_management_control.h"
#include "pravik/device/controls/rom_control.h"
#include "pravik/device/controls/sdma_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "tests/support/refusing_controls.h"

namespace pravik::test {
namespace {

// The device deletes its controls through these pointers.
static_assert(std::has_virtual_destructor_v<CMcControl>);
static_assert(std::has_virtual_destructor_v<CEDCControl>);
static_assert(std::has_virtual_destructor_v<CDCCounterControl>);
static_assert(std::has_virtual_destructor_v<CWattmodeControl>);
static_assert(std::has_virtual_destructor_v<CPowerManagementControl>);
static_assert(std::has_virtual_destructor_v<CPowerManagementControl::CRegister>);
static_assert(std::has_virtual_destructor_v<CGNBDPMControl>);
static_assert(std::has_virtual_destructor_v<CSMCControl>);
static_assert(std::has_virtual_destructor_v<CSDMAControl>);
static_assert(std::has_virtual_destructor_v<CBacoControl>);
static_assert(std::has_virtual_destructor_v<CCurrentControl>);
static_assert(std::has_virtual_destructor_v<CRomControl>);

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

TEST(PowerAndMemoryInterfaces, PowerManagementRefusesAndLeavesOutputsAlone)
{
    CListingPowerManagementControl control(nullptr);
    std::uint32_t value = 7;
    EXPECT_FALSE(control.QueryClockGating(0));
    EXPECT_FALSE(control.QueryPowerGating(0));
    EXPECT_EQ(control.GetPowerGatingCount(0), 0u);
    EXPECT_FALSE(control.GetPowerNumber(1, &value));
    EXPECT_FALSE(control.GetPowerLevel(&value));
    EXPECT_FALSE(control.GetCurrentPowerLevel(&value));
    EXPECT_FALSE(control.SetPowerLevel(1));
    EXPECT_FALSE(control.HasWattmodeControl());
    EXPECT_EQ(control.GetVoltBAPMParameter(1, 2), 0.0);
    EXPECT_EQ(control.ConvertSMUReg(5, 1), 0.0);
    EXPECT_FALSE(control.GetRegFieldValue(nullptr, &value));
    EXPECT_FALSE(control.SetRegFieldValue(nullptr, 1));
    EXPECT_EQ(value, 7u);
}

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
