// The power-management exports over a scripted power-management control on the test family:
// block and number tables, capability bits, the register list, and function 0:24.5's bits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pravik/device/controls/power_management_control.h"
#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedPmValue = 0xCAFE;

// A register whose hardware is a number the test sets; reads and writes answer as scripted.
class ScriptedRegister : public CPowerManagementControl::CRegister {
public:
    ScriptedRegister(CGraphicsDevice* device, std::string name, bool works)
        : CRegister(device, std::move(name)), m_works(works)
    {
        AddField(std::make_unique<CPowerManagementControl::CField>(this, "ENABLE", 0, 0, 0));
    }
    bool Read() override { return m_works; }
    bool Write() override { return m_works; }

private:
    bool m_works;
};

// Gating of clock id 1 and 21 readable, clock id 10 switchable; power-gating id 3 readable and
// switchable and gated; power numbers 1 to 19 known (value id * 100); BAPM parameter 2 of
// entity 1; registers "PM_CNTL" (working), an empty entry, "PM_STATUS" (refusing).
class ScriptedPowerManagement : public CPowerManagementControl {
public:
    explicit ScriptedPowerManagement(CGraphicsDevice* device) : CPowerManagementControl(device)
    {
        m_registers.push_back(std::make_unique<ScriptedRegister>(device, "PM_CNTL", true));
        m_registers.push_back(nullptr);
        m_registers.push_back(std::make_unique<ScriptedRegister>(device, "PM_STATUS", false));
    }

    bool QueryClockGating(std::uint32_t id) override { return Record("QueryClockGating", id, id == 1 || id == 21); }
    bool QueryClockGatingControl(std::uint32_t id) override { return Record("QueryClockGatingControl", id, id == 10); }
    bool GetClockGatingStatus(std::uint32_t id) override { return Record("GetClockGatingStatus", id, id == 1); }
    void SetClockGatingControl(std::uint32_t id, std::uint32_t enable) override
    {
        calls.push_back("SetClockGatingControl(" + std::to_string(id) + ", " + std::to_string(enable) + ")");
    }
    bool QueryPowerGating(std::uint32_t id) override { return id == 3; }
    bool QueryPowerGatingControl(std::uint32_t id) override { return id == 3; }
    bool GetPowerGatingState(std::uint32_t id) override { return id == 3; }
    bool QueryPowerNumber(std::uint32_t id) override { return id >= 1 && id <= 19; }
    bool GetPowerNumber(std::uint32_t id, std::uint32_t* value) override
    {
        *value = id * 100;
        return true;
    }
    bool QueryBAPMParameter(std::uint32_t parameter) override { return parameter == 2; }
    bool QueryBAPMEntity(std::uint32_t entity) override { return entity == 1; }
    double GetVoltBAPMParameter(std::uint32_t entity, std::uint32_t parameter) override
    {
        return entity * 10.0 + parameter;
    }

    static inline std::vector<std::string> calls;

private:
    bool Record(const char* operation, std::uint32_t id, bool answer)
    {
        calls.push_back(std::string(operation) + "(" + std::to_string(id) + ")");
        return answer;
    }
};

// 0:24.5 with bit 0x40 set in register 0x12C and clear in 0x188.
nlohmann::json NorthbridgeFunction()
{
    return {{"bus", 0},
            {"device", 24},
            {"function", 5},
            {"vendor_id", "0x1022"},
            {"device_id", "0x1605"},
            {"config_dwords", {{"0x12C", "0x000000C1"}, {"0x188", "0x00000002"}}}};
}

DeviceHandle StartWithControl()
{
    ScriptedPowerManagement::calls.clear();
    FamilyScript().makePowerManagementControl = [](CGraphicsDevice* device) {
        return std::make_unique<ScriptedPowerManagement>(device);
    };
    StartWithGpus({TestGpuFunction(TestGpu{}), NorthbridgeFunction()});
    return HandleAt();
}

std::uint32_t NorthbridgeDword(std::uint16_t reg)
{
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_ReadPCIConfigReg32(0, 24, 5, reg, &value), PRAVIK_RESULT_OK);
    return value;
}

TEST(PowerManagementExports, BlockTablesNamesAndCapabilityBits)
{
    const DeviceHandle handle = StartWithControl();
    const char* name = nullptr;
    ASSERT_EQ(PRAVIK_PM_QueryClockGatingIpBlockName(handle, 5, &name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "DRMDMA Medium Grain Clock Gating");
    ASSERT_EQ(PRAVIK_PM_QueryPowerGatingIpBlockName(0, 3, &name), PRAVIK_RESULT_OK) << "no device needed";
    EXPECT_STREQ(name, "DRMDMA Power Gating                  ");
    EXPECT_EQ(PRAVIK_PM_QueryPowerGatingIpBlockName(0, 16, &name), PRAVIK_RESULT_FAILED);

    std::uint32_t bits = kUntouchedPmValue;
    ASSERT_EQ(PRAVIK_PM_QueryClockGating(handle, 0, &bits), PRAVIK_RESULT_OK);
    EXPECT_EQ(bits, 0x1u);
    ASSERT_EQ(PRAVIK_PM_QueryClockGating(handle, 5, &bits), PRAVIK_RESULT_OK);
    EXPECT_EQ(bits, 0x2u) << "id 10 outside the SDMA families";
    EXPECT_EQ(PRAVIK_PM_SetClockGatingControl(handle, 5, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_PM_SetClockGatingControl(handle, 5, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(ScriptedPowerManagement::calls,
                ElementsAre("QueryClockGating(1)", "QueryClockGatingControl(1)", "QueryClockGating(10)",
                            "QueryClockGatingControl(10)", "SetClockGatingControl(10, 0)",
                            "SetClockGatingControl(10, 1)"));

    ASSERT_EQ(PRAVIK_PM_QueryPowerGating(handle, 3, &bits), PRAVIK_RESULT_OK);
    EXPECT_EQ(bits, 0x3u) << "status and switch, no state or count";
    std::uint32_t state = kUntouchedPmValue;
    ASSERT_EQ(PRAVIK_PM_GetPowerGatingState(handle, 3, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 0u) << "gated reads 0";
    std::uint32_t count = kUntouchedPmValue;
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingCount(handle, 3, &count), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(count, kUntouchedPmValue);

    ScriptedPowerManagement::calls.clear();
    EXPECT_EQ(PRAVIK_PM_QueryClockGating(handle, 16, &bits), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingState(handle, 16, &state), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ScriptedPowerManagement::calls, IsEmpty()) << "a block past the table reaches nothing";
}

TEST(PowerManagementExports, PowerNumbersPrepareFunction24Point5OnceAndBAPMIdsAreTranslated)
{
    const DeviceHandle handle = StartWithControl();
    std::uint32_t value = kUntouchedPmValue;
    ASSERT_EQ(PRAVIK_PM_GetPowerNumber(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 100u) << "number 0 is id 1";
    EXPECT_EQ(NorthbridgeDword(0x12C), 0xC1u) << "only numbers 9 and 10 change it";

    ASSERT_EQ(PRAVIK_PM_GetPowerNumber(handle, 9, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1000u);
    EXPECT_EQ(NorthbridgeDword(0x12C), 0x81u);
    EXPECT_EQ(NorthbridgeDword(0x188), 0x42u);
    ASSERT_EQ(PRAVIK_WritePCIConfigReg32(0, 24, 5, 0x12C, 0xC1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_PM_GetPowerNumber(handle, 10, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(NorthbridgeDword(0x12C), 0xC1u) << "once per process";

    value = kUntouchedPmValue;
    EXPECT_EQ(PRAVIK_PM_GetPowerNumber(handle, 19, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PM_QueryPowerNumber(handle, 18), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_PM_QueryPowerNumber(handle, 19), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedPmValue);

    double volts = -7.0;
    ASSERT_EQ(PRAVIK_PM_GetBAPMParameter(handle, 2, 1, &volts), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 12.0);
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(handle, 12, 1, &volts), PRAVIK_RESULT_NOT_SUPPORTED) << "passed as 9";
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(handle, 2, 7, &volts), PRAVIK_RESULT_NOT_SUPPORTED) << "passed as 5";
    EXPECT_EQ(volts, 12.0);
    EXPECT_EQ(LogLines("PRAVIK_VOLT_GetBAPMParameter() - id = ").size(), 3u);
}

TEST(PowerManagementExports, RegisterListNamesFieldsAndRefusals)
{
    const DeviceHandle handle = StartWithControl();
    std::uint32_t count = kUntouchedPmValue;
    ASSERT_EQ(PRAVIK_PMM_GetRegCount(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 3u);
    char text[8];
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(PRAVIK_PMM_GetRegName(handle, 2, text, 5), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "PM_S");
    ASSERT_EQ(PRAVIK_PMM_GetRegFieldInfo(handle, 0, 0, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "ENABLE");
    EXPECT_EQ(PRAVIK_PMM_ReadReg(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_PMM_WriteReg(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PMM_ReadReg(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PMM_GetRegName(handle, 3, text, sizeof text), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PMM_GetRegFieldInfo(handle, 0, 1, text, sizeof text), PRAVIK_RESULT_FAILED);
    std::uint32_t value = kUntouchedPmValue;
    EXPECT_EQ(PRAVIK_PMM_GetRegFieldVal(handle, 0, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PMM_SetRegFieldVal(handle, 0, 0, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedPmValue);
    EXPECT_STREQ(text, "ENABLE");
    EXPECT_THAT(LogLines("PRAVIK_PMM_"),
                ElementsAre("(Error) PRAVIK_PMM_WriteReg() - write to hardware failed, register index = 2",
                            "(Error) PRAVIK_PMM_ReadReg() - can't find a register at index = 1",
                            "(Error) PRAVIK_PMM_GetRegName() - unexpected error : register index 3 is past the 3 "
                            "registers",
                            "(Error) PRAVIK_PMM_GetRegFieldInfo() - unexpected error : "
                            "CPowerManagementControl::CRegister::GetField() - Index to field larger than number "
                            "of fields available.",
                            "(Error) PRAVIK_PMM_GetRegFieldVal() - failed to get field value, field_index = 0",
                            "(Error) PRAVIK_PMM_SetRegFieldVal() - failed to set field value, field_index = 0"));
}

TEST(PowerManagementExports, WithoutAControlEveryExportAnswersThree)
{
    FamilyScript().makePowerManagementControl = nullptr;
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t bits = kUntouchedPmValue;
    EXPECT_EQ(PRAVIK_PM_QueryClockGating(handle, 0, &bits), PRAVIK_RESULT_NOT_SUPPORTED);
    char message[64] = "";
    ASSERT_EQ(PRAVIK_GetLastErrorMessage(message, sizeof message), PRAVIK_RESULT_OK);
    EXPECT_STREQ(message, "PowerManagementControl not supported on this device");
    EXPECT_EQ(PRAVIK_PMM_GetRegCount(handle, &bits), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_PM_QueryPowerNumber(0, 1), PRAVIK_RESULT_NOT_SUPPORTED) << "the NULL handle";
    double volts = -7.0;
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(handle, 0, 0, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(0, 0, 0, &volts), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(bits, kUntouchedPmValue);
}

}  // namespace
}  // namespace pravik::test
