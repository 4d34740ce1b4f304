// The manager through WM_Initialize on simulated devices with fixture back ends: its
// verification, the back end a family gets, the capability bits of the registry keys and the
// video BIOS, the register-write log, and the front end's own answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr WM_Result kPowerStateSize = 88;

WM_Result Answer(ZYM_HwMgr*)
{
    return kPowerStateSize;
}

WM_Result Done(ZYM_HwMgr*)
{
    return WM_Result_OK;
}

// What the fixture back end leaves out, and which back end ran.
enum class Gap { kNone, kSlot, kTable, kActivityLevels };
Gap g_gap = Gap::kNone;
std::vector<std::string> g_backEnds;

// Every slot gets Answer (verification only asks that they are there; the tests call the
// slots of Answer's shape); every required table is built empty.
WM_Result FillManager(ZYM_HwMgr* hwMgr)
{
    const ZYM_Slot answer = Answer;
    for (std::size_t offset = offsetof(ZYM_HwMgr, functions.validatePowerLevelRequest);
         offset < sizeof(ZYM_HwMgr); offset += sizeof answer) {
        std::memcpy(reinterpret_cast<char*>(hwMgr) + offset, &answer, sizeof answer);
    }
    for (std::uint32_t table = 0; table < ZYM_RuntimeTableCount; ++table) {
        if (g_gap != Gap::kTable || table != ZYM_Table_SetTDPLimit) {
            ZYM_ConstructTable(hwMgr, &ZYM_EmptyMasterTable, ZYM_RuntimeTableAt(hwMgr, table));
        }
    }
    hwMgr->functions.unInitialize = Done;
    hwMgr->functions.uninitializeThermalController = Done;
    if (g_gap == Gap::kSlot) {
        hwMgr->functions.getTemperature = nullptr;
    }
    hwMgr->functions.setHardwareDCThrottling = nullptr;
    hwMgr->functions.adjustQVNVoltage = nullptr;
    hwMgr->platformDescriptor.hardwareActivityPerformanceLevels =
        g_gap == Gap::kActivityLevels ? 0 : 2;
    return WM_Result_OK;
}

WM_Result FirstBackEnd(ZYM_HwMgr* hwMgr)
{
    g_backEnds.push_back("first");
    return FillManager(hwMgr);
}

WM_Result SecondBackEnd(ZYM_HwMgr* hwMgr)
{
    g_backEnds.push_back("second");
    return FillManager(hwMgr);
}

ZYM_Modules FixtureModules()
{
    ZYM_Modules modules{};
    modules.dummy = FirstBackEnd;
    modules.glent = FirstBackEnd;
    modules.ambrel = FirstBackEnd;
    modules.farvale = SecondBackEnd;
    modules.gorvale = FirstBackEnd;
    return modules;
}

void SetKey(const char* key, std::uint32_t value)
{
    GetRegistryStore(0)->WriteValue(key, value);
}

class HardwareManager : public PowerStateDevice {
protected:
    void TearDown() override
    {
        g_gap = Gap::kNone;
        g_backEnds.clear();
        PowerStateDevice::TearDown();
    }
    WM_Instance* Start(std::uint16_t deviceId)
    {
        StartDevice(deviceId);
        ZYM_SetModules(&modules);
        WM_Instance* instance = TakeInstance();
        EXPECT_NE(instance, nullptr);
        return instance;
    }
    bool IsCap(const WM_Instance* instance, std::uint32_t word, std::uint32_t bit)
    {
        return ZYM_IsCapSet(instance->hwMgr, ZYM_CAP(word, bit)) != 0;
    }

    ZYM_Modules modules = FixtureModules();
};

TEST_F(HardwareManager, AManagerWithEverySlotAndTableStartsAndGivesEveryBlockBack)
{
    WM_Instance* instance = Start(kGlentAsicId);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_EQ(instance->initialised, 1u);
    ASSERT_NE(instance->hwMgr, nullptr);
    EXPECT_EQ(instance->hwMgr->pKIVO, &instance->hostContext);
    EXPECT_EQ(instance->hwMgr->chipFamily, 95u);
    EXPECT_EQ(ZYM_GetPowerStateSize(instance->hwMgr), kPowerStateSize);
    EXPECT_EQ(ZYM_SetupAsic(instance->hwMgr), WM_Result_OK);
    EXPECT_EQ(instance->hostContext.displayScanlineHigh, 200u);
    EXPECT_EQ(instance->hwMgr->NORDOPowerLevel, 4u);
    // The defaults go where the back end left the slot empty.
    EXPECT_NE(instance->hwMgr->functions.setHardwareDCThrottling, nullptr);
    EXPECT_EQ(instance->hwMgr->functions.adjustQVNVoltage(instance->hwMgr, 1150), 1150u);

    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    // Everything but the instance record went back to the pool.
    EXPECT_EQ(LogLines("KIVO_AllocateMemory size").size(),
              LogLines("KIVO_ReleaseMemory ptr").size());
    EXPECT_THAT(LogLines("is no block"), IsEmpty());
}

TEST_F(HardwareManager, VerificationRefusesAManagerWithASlotMissing)
{
    g_gap = Gap::kSlot;
    WM_Instance* instance = Start(kGlentAsicId);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    EXPECT_THAT(LogLines("not initialized properly"),
                ElementsAre("(Debug) KIVO_LOG : Assertion 'valid' has failed: Wattmode Hardware "
                            "Manager is not initialized properly."));
    EXPECT_THAT(LogLines("KIVO_LOG : ZYM_Initialize = "), ElementsAre(HasSubstr("= 2")));
}

TEST_F(HardwareManager, ATableMissingFailsVerification)
{
    g_gap = Gap::kTable;
    WM_Instance* instance = Start(kGlentAsicId);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_THAT(LogLines("not initialized properly"), SizeIs(1));
}

TEST_F(HardwareManager, NoActivityLevelsFailVerificationWithEverySlotFilled)
{
    g_gap = Gap::kActivityLevels;
    WM_Instance* instance = Start(kGlentAsicId);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_THAT(LogLines("not initialized properly"), SizeIs(1));
}

TEST_F(HardwareManager, FamilyHundredGetsTheBackEndOfItsAsicCapability)
{
    WM_Instance* instance = Start(kQuistId);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_THAT(g_backEnds, ElementsAre("first"));
    EXPECT_THAT(LogLines("KIVO_IsAsicCapEnabled"),
                ElementsAre("(Debug) KIVO_IsAsicCapEnabled - ulCap = 0xc2"));
    EXPECT_TRUE(IsCap(instance, 2, 20));
}

TEST_F(HardwareManager, MorvaneGetsTheOtherBackEndOfFamilyHundred)
{
    WM_Instance* instance = Start(kMorvaneId);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_THAT(g_backEnds, ElementsAre("second"));
}

// The dummy key picks the dummy back end whatever the family, without the register-write log.
TEST_F(HardwareManager, TheDummyKeySwitchesTheBackEndAndTheLogOff)
{
    WM_Instance* instance = Start(kIlvarId);
    SetKey("WM_RegisterWriteRingSize", 4);
    EXPECT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_EQ(instance->hwMgr, nullptr);

    SetKey("WM_ZymUseDummyBackEnd", 1);
    SetKey("WM_WantQVXClkWithDummyBackEnd", 1);
    SetKey("WM_WantQVNClkWithDummyBackEnd", 2);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ASSERT_NE(instance->hwMgr, nullptr);
    EXPECT_TRUE(IsCap(instance, 3, 19));
    EXPECT_TRUE(IsCap(instance, 3, 3));
    EXPECT_FALSE(IsCap(instance, 3, 4));
    EXPECT_EQ(instance->hwMgr->registerWriteLog, nullptr);
    EXPECT_THAT(LogLines("WM_RegisterWriteRingSize"), IsEmpty());
}

TEST_F(HardwareManager, RegistryKeysSetTheirCapabilities)
{
    WM_Instance* instance = Start(kGlentAsicId);
    SetKey("WM_DisableEngineTransition", 1);
    SetKey("WM_ThermalAutoThrottlingEnable", 2);
    SetKey("WM_CGCGDisable", 0);
    SetKey("WM_LSCGDisable", 0);
    SetKey("WM_PowerGatingDisable", 0);
    SetKey("WM_SAMUDPM", 0);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_TRUE(IsCap(instance, 0, 7));
    EXPECT_TRUE(IsCap(instance, 0, 6));  // voltage transitions follow the engine's
    EXPECT_FALSE(IsCap(instance, 0, 8));
    EXPECT_FALSE(IsCap(instance, 2, 8));  // only exactly 1 enables auto-throttling
    EXPECT_TRUE(IsCap(instance, 0, 22));
    EXPECT_FALSE(IsCap(instance, 2, 17));
    EXPECT_FALSE(IsCap(instance, 1, 10));
    EXPECT_TRUE(IsCap(instance, 1, 24));
    EXPECT_TRUE(IsCap(instance, 0, 23));  // a family with multimedia clock gating by default
    EXPECT_TRUE(IsCap(instance, 0, 15));
    EXPECT_TRUE(IsCap(instance, 2, 28));
    EXPECT_FALSE(IsCap(instance, 2, 30));
    EXPECT_FALSE(IsCap(instance, 2, 10));  // this host has no PCIe performance requests
    // No video BIOS: no spread spectrum, and the image's firmware bit stays clear.
    EXPECT_FALSE(IsCap(instance, 0, 26));
    EXPECT_FALSE(IsCap(instance, 2, 11));
}

// A discrete family asks command table 58; data tables 4 and 26 give their bits.
TEST_F(HardwareManager, TheVideoBiosAnswersSetTheirCapabilities)
{
    WM_Instance* instance = Start(kMorvaneId);
    std::vector<std::uint8_t> firmware(92, 0);
    firmware[0] = 92;
    firmware[2] = 2;
    firmware[80] = 0x20;
    Device().InstallImage(pravik::sim::VbiosImageBuilder()
                              .SetDataTable(4, firmware)
                              .SetDataTable(26, {16, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                              .SetCommandTableSource(58, "MOVE ps[0][15:8], 0xA5\nEND")
                              .Build());
    SetKey("WM_EngineSSEnabled", 0);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_TRUE(IsCap(instance, 2, 11));
    EXPECT_TRUE(IsCap(instance, 0, 26));
    EXPECT_FALSE(IsCap(instance, 0, 27));
    EXPECT_TRUE(IsCap(instance, 0, 19));
    EXPECT_FALSE(IsCap(instance, 0, 20));
    EXPECT_TRUE(IsCap(instance, 0, 21));
    EXPECT_EQ(instance->hwMgr->platformDescriptor.vbiosPlatformNibble, 5u);
    EXPECT_THAT(
        LogLines("CMD TABLE NAME"),
        ElementsAre("(Debug) KIVO_ExecuteBiosCmdTable - CMD TABLE NAME = PowerConnectorDetection"));
}

TEST_F(HardwareManager, TheWriteLogRingWrapsAndRecordsEveryStepOfAWrite)
{
    WM_Instance* instance = Start(kGlentAsicId);
    SetKey("WM_RegisterWriteRingSize", 4);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ZYM_HwMgr* hwMgr = instance->hwMgr;
    ASSERT_EQ(hwMgr->registerWriteLogSize, 4u);
    for (std::uint32_t i = 1; i <= 5; ++i) {
        ZYM_WriteRegister(hwMgr, 0x100 + i, i);
    }
    EXPECT_EQ(hwMgr->registerWriteLogLast, 1u);
    const std::vector<std::uint32_t> values = {
        hwMgr->registerWriteLog[0].value, hwMgr->registerWriteLog[1].value,
        hwMgr->registerWriteLog[2].value, hwMgr->registerWriteLog[3].value};
    EXPECT_THAT(values, ElementsAre(4u, 5u, 2u, 3u));

    ZYM_WriteIndirectRegister(hwMgr, 0x80, 0x2000, 0xAB);
    EXPECT_EQ(hwMgr->registerWriteLog[2].index, 0x80u);
    EXPECT_EQ(hwMgr->registerWriteLog[2].value, 0x2000u);
    EXPECT_EQ(hwMgr->registerWriteLog[3].index, 0x81u);
    EXPECT_EQ(hwMgr->registerWriteLog[3].value, 0xABu);
    EXPECT_EQ(GpuOn().Peek(0x81 * 4), 0xABu);

    // A field write keeps the other bits; under 2:20 it is written twice, 20 ms apart.
    GpuOn().Poke(0x120 * 4, 0xFFFF00FF);
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 20));
    ZYM_WriteRegisterMasked(hwMgr, 0x120, 0x3800, 11, 5);
    EXPECT_EQ(GpuOn().Peek(0x120 * 4), 0xFFFF28FFu);
    EXPECT_THAT(LogLines("KIVO_WriteRegister [0x00000480]"), SizeIs(2));
    EXPECT_THAT(LogLines("KIVO_Delay - "), ElementsAre("(Debug) KIVO_Delay - 20000 msec"));
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

// A ring size whose byte count overflows 32 bits is cut to the limit, not wrapped to a few
// bytes; the pool then has no room for it and start-up fails as out of memory.
TEST_F(HardwareManager, AnOversizedWriteLogIsCutNotWrapped)
{
    WM_Instance* instance = Start(kGlentAsicId);
    SetKey("WM_RegisterWriteRingSize", 0x20000001);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_THAT(LogLines("KIVO_AllocateMemory size = 131072,"), SizeIs(1));
    EXPECT_THAT(LogLines("KIVO_LOG : ZYM_Initialize = "), ElementsAre(HasSubstr("= 12")));
}

TEST_F(HardwareManager, NORDOLevelAndQVNVoltageComeFromTheirTables)
{
    ZYM_HwMgr hwMgr{};
    const std::uint32_t nordo[] = {3, 0, 800, 1, 900, 2, 1000};
    hwMgr.dynamicStateInformation.VddcDependencyOnNORDOPWRL =
        reinterpret_cast<ZYM_CountedTable*>(const_cast<std::uint32_t*>(nordo));
    hwMgr.dynamicStateInformation.maxClockVoltageOnAC = {60000, 90000, 950, 0};
    ZYM_NORDOPowerLimits limits{};
    // Without DC limits the AC ones stand in; the highest entry not above 950 mV is level 1.
    EXPECT_EQ(ZYM_GetNORDOPowerLevel(&hwMgr, &limits), WM_Result_OK);
    EXPECT_EQ(limits.level, 1u);
    EXPECT_EQ(limits.engineClock, 60000u);
    hwMgr.dynamicStateInformation.maxClockVoltageOnDC.vddc = 850;
    EXPECT_EQ(ZYM_GetNORDOPowerLevel(&hwMgr, &limits), WM_Result_Failed);  // the first never

    const std::uint32_t qvn[] = {2, 100, 200, 900, 300, 400, 1000};
    hwMgr.dynamicStateInformation.qvnClockVoltageTable =
        reinterpret_cast<ZYM_CountedTable*>(const_cast<std::uint32_t*>(qvn));
    std::uint32_t voltage = 0;
    EXPECT_EQ(ZYM_GetQVNVoltage(&hwMgr, 150, 250, &voltage), WM_Result_OK);
    EXPECT_EQ(voltage, 1000u);
    EXPECT_EQ(ZYM_GetQVNVoltage(&hwMgr, 150, 100, &voltage), WM_Result_OK);
    EXPECT_EQ(voltage, 900u);
    EXPECT_EQ(ZYM_GetQVNVoltage(&hwMgr, 500, 0, &voltage), WM_Result_Failed);
    EXPECT_EQ(voltage, 1000u);
    EXPECT_EQ(ZYM_GetQVNVoltage(&hwMgr, 0, 0, &voltage), WM_Result_OK);
    EXPECT_EQ(voltage, 0u);
}

// A table puts in the slots it fills, the first and the last of the record among them, and
// leaves every slot it leaves empty as the manager has it, filled or not.
TEST(HardwareManagerFunctions, ATableFillsItsSlotsAndLeavesTheOthers)
{
    ZYM_HwMgr hwMgr{};
    hwMgr.functions.reservedCheck = Done;
    ZYM_HwMgrFunctions first{};
    first.validatePowerLevelRequest = [](ZYM_HwMgr*, std::uint32_t, std::uint32_t) -> WM_Result {
        return WM_Result_OK;
    };
    first.spareSlotG = [](ZYM_HwMgr*, std::uint32_t) -> WM_Result { return WM_Result_OK; };
    ZYM_InstallFunctions(&hwMgr, &first);
    EXPECT_EQ(hwMgr.functions.validatePowerLevelRequest, first.validatePowerLevelRequest);
    EXPECT_EQ(hwMgr.functions.spareSlotG, first.spareSlotG);
    EXPECT_EQ(hwMgr.functions.reservedCheck, Done);
    EXPECT_EQ(hwMgr.functions.getTemperature, nullptr);

    ZYM_HwMgrFunctions second{};
    second.reservedCheck = Answer;
    ZYM_InstallFunctions(&hwMgr, &second);
    EXPECT_EQ(hwMgr.functions.reservedCheck, Answer);
    EXPECT_EQ(hwMgr.functions.validatePowerLevelRequest, first.validatePowerLevelRequest);
    EXPECT_EQ(hwMgr.functions.spareSlotG, first.spareSlotG);
}

}  // namespace
