// The video-engine exports over scripted decoder and encoder PLLs and status controls of the
// test family: the clock mode from the flags, the driver told of both clocks, the spread-spectrum
// status 4, the decoder's commands and the status tables, and the ACP status by family.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/device/controls/qvn_control.h"
#include "pravik/device/controls/qvx_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedVideoValue = 0xCAFE;
constexpr std::uint16_t kVarrowTestId = 0x6641;

const bool g_registered =
    pravik::RegisterDeviceFactory(kVarrowTestId, pravik::CreateFamilyDevice<CRegisterTestDevice>);

void Record(const std::string& call)
{
    FamilyScript().controlCalls.push_back(call);
}

// A PLL named by its engine ("QVX", "QVN") in its records.
class CScriptedPLL : public CQVXPLLControl {
public:
    CScriptedPLL(CGraphicsDevice* device, std::string engine)
        : CQVXPLLControl(device), m_engine(std::move(engine))
    {
    }

    bool GetUPLLVCO(std::uint32_t* vco) override
    {
        *vco = 160000;
        return succeeds;
    }
    bool SetUPLLVCO(std::uint32_t) override { return false; }
    bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) override
    {
        *vclk = 5400;
        *dclk = 7200;
        return succeeds;
    }
    bool SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                   std::uint32_t* dclkReached, std::uint32_t mode) override
    {
        Record(m_engine + " SetClocks(" + std::to_string(vclk) + ", " + std::to_string(dclk) +
               ", mode " + std::to_string(mode) + ")");
        *vclkReached = vclk - 1;
        *dclkReached = dclk + 1;
        return succeeds;
    }
    bool UpdateUPLL(std::uint32_t updateAsic) override
    {
        Record(m_engine + " UpdateUPLL(" + std::to_string(updateAsic) + ")");
        return succeeds;
    }
    bool SetMaxVCO(std::uint32_t) override { return succeeds; }
    bool GetUPLLMaxVCO(std::uint32_t* vco) override
    {
        *vco = 200000;
        return succeeds;
    }
    bool TurnOffUPLL() override { return false; }
    bool QueryUPLLSpreadSpectrum() override { return spreadSpectrum; }
    std::uint32_t GetUPLLSpreadSpectrumStatus() override { return status; }
    bool SetUPLLSpreadSpectrumStatus(std::uint32_t value) override
    {
        Record(m_engine + " SetUPLLSpreadSpectrumStatus(" + std::to_string(value) + ")");
        return succeeds;
    }

    bool succeeds = true;
    bool spreadSpectrum = true;
    std::uint32_t status = 1;

private:
    std::string m_engine;
};

class CScriptedQVX : public CQVXControl {
public:
    using CQVXControl::CQVXControl;

    bool IsQVXPoweredOff() override { return poweredOff; }
    bool GetQVXStatus() override { return true; }
    bool IsQVXActive() override { return true; }
    bool IsDecodeErrorDetected() override { return true; }
    std::uint8_t IsErrorCountEnabled() override { return counting; }
    std::uint32_t GetCounter() override { return 9; }
    bool CountDecodeError() override { return Command("CountDecodeError()"); }
    bool ResetCounter() override { return Command("ResetCounter()"); }
    bool EnableErrorCount(std::uint8_t enable) override
    {
        counting = enable;
        return Command("EnableErrorCount(" + std::to_string(enable) + ")");
    }

    bool poweredOff = false;
    std::uint8_t counting = 0;

private:
    static bool Command(const std::string& call)
    {
        Record(call);
        return true;
    }
};

class CScriptedQVN : public CQVNControl {
public:
    using CQVNControl::CQVNControl;

    bool IsQVNPoweredOff() override { return true; }
    bool GetQVNStatus() override { return true; }
};

class VideoExports : public testing::Test {
protected:
    void Start(std::uint16_t deviceId = kRegisterTestId)
    {
        GraphicsFamilyScript& script = FamilyScript();
        script.makeQVXPLLControl = [](CGraphicsDevice* d) {
            return std::make_unique<CScriptedPLL>(d, "QVX");
        };
        script.makeQVNPLLControl = [](CGraphicsDevice* d) {
            return std::make_unique<CScriptedPLL>(d, "QVN");
        };
        script.makeQVXControl = [](CGraphicsDevice* d) {
            return std::make_unique<CScriptedQVX>(d);
        };
        script.makeQVNControl = [](CGraphicsDevice* d) {
            return std::make_unique<CScriptedQVN>(d);
        };
        script.clockControl = GraphicsFamilyScript::ClockScript{};
        TestGpu gpu;
        gpu.deviceId = deviceId;
        StartWithGpu(gpu);
        handle = HandleAt();
    }
    static CScriptedPLL& Decoder()
    {
        return static_cast<CScriptedPLL&>(*DeviceAt().GetQVXPLLControl());
    }
    static std::vector<std::string>& Calls() { return FamilyScript().controlCalls; }

    DeviceHandle handle = 0;
};

// Bit 0x20 of the flags asks for mode 2, else 0x10 for mode 1; both clocks set tell the driver.
TEST_F(VideoExports, ClockModeFromTheFlagsAndTheDriverToldOfBothClocks)
{
    Start();
    std::uint32_t vclk = kUntouchedVideoValue;
    std::uint32_t dclk = kUntouchedVideoValue;
    ASSERT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 5400, &vclk, 7200, &dclk, 0x30), PRAVIK_RESULT_OK);
    EXPECT_EQ(vclk, 5399u);
    EXPECT_EQ(dclk, 7201u);
    ASSERT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 5400, &vclk, 0, &dclk, 0x10), PRAVIK_RESULT_OK);
    FamilyScript().clockControl->succeeds = false;
    ASSERT_EQ(PRAVIK_QVN_SetQVNCLK(handle, 100, &vclk, 200, &dclk, 0x1000), PRAVIK_RESULT_OK)
        << "the driver's answer does not count";
    EXPECT_THAT(Calls(),
                ElementsAre("QVX SetClocks(5400, 7200, mode 2)", "SetDriverQVXClocks(5400, 7200)",
                            "QVX SetClocks(5400, 0, mode 1)", "QVN SetClocks(100, 200, mode 0)",
                            "SetDriverQVNClocks(100, 200)"));

    Calls().clear();
    Decoder().succeeds = false;
    vclk = kUntouchedVideoValue;
    EXPECT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 5400, &vclk, 7200, &dclk, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(vclk, kUntouchedVideoValue);
    EXPECT_THAT(Calls(), ElementsAre("QVX SetClocks(5400, 7200, mode 0)"));
    EXPECT_EQ(PRAVIK_QVX_GetQVXCLK(handle, &vclk, &dclk), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(vclk, kUntouchedVideoValue);
}

TEST_F(VideoExports, PllValuesAndUpdates)
{
    Start();
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    ASSERT_EQ(PRAVIK_QVN_GetQVNCLK(handle, &first, &second), PRAVIK_RESULT_OK);
    EXPECT_EQ(first, 5400u);
    EXPECT_EQ(second, 7200u);
    ASSERT_EQ(PRAVIK_QVX_GetUPLLMaxVCO(handle, &first), PRAVIK_RESULT_OK);
    EXPECT_EQ(first, 200000u);
    ASSERT_EQ(PRAVIK_QVN_GetQVNPLLVCO(handle, &first), PRAVIK_RESULT_OK);
    EXPECT_EQ(first, 160000u);
    EXPECT_EQ(PRAVIK_QVX_UpdateUPLL(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_QVN_UpdateQVNPLL(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_THAT(Calls(), ElementsAre("QVX UpdateUPLL(0)", "QVN UpdateUPLL(1)"));
    first = kUntouchedVideoValue;
    EXPECT_EQ(PRAVIK_QVX_GetQVXClockGating(handle, &first), PRAVIK_RESULT_FAILED)
        << "the interface's gating answers false";
    EXPECT_EQ(first, kUntouchedVideoValue);
    double depth = -1.0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrum(handle, &first, &depth), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(depth, -1.0);
}

TEST_F(VideoExports, SpreadSpectrumStatusIsFourWithoutSupport)
{
    Start();
    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u);
    Decoder().status = 3;
    ASSERT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 4u);
    Decoder().status = 2;
    Decoder().spreadSpectrum = false;
    ASSERT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 4u);
    EXPECT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(handle, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_QVN_SetQVNPLLSpreadSpectrumStatus(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_THAT(Calls(), ElementsAre("QVN SetUPLLSpreadSpectrumStatus(2)"));
}

TEST_F(VideoExports, DecoderCommandsCounterAndStatus)
{
    Start();
    for (std::uint32_t command = 0; command <= 4; ++command) {
        EXPECT_EQ(PRAVIK_QVX_SetQVXControl(handle, command), PRAVIK_RESULT_OK) << command;
    }
    EXPECT_EQ(PRAVIK_QVX_SetQVXControl(handle, 5), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(Calls(), ElementsAre("EnableErrorCount(1)", "EnableErrorCount(0)",
                                     "CountDecodeError()", "ResetCounter()"))
        << "command 4 clears the error through the interface";
    std::uint32_t value = kUntouchedVideoValue;
    ASSERT_EQ(PRAVIK_QVX_GetCounter(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 9u);
    value = kUntouchedVideoValue;
    EXPECT_EQ(PRAVIK_QVX_GetCounter(handle, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedVideoValue);

    const std::uint32_t expected[] = {1, 1, 2, 0};
    for (std::uint32_t which = 0; which < 4; ++which) {
        ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, which, &value), PRAVIK_RESULT_OK) << which;
        EXPECT_EQ(value, expected[which]) << which;
    }
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 2u) << "powered off";
    EXPECT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 4, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 2, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("unknown id"),
                ElementsAre("(Error) PRAVIK_QVX_GetQVXStatus(), unknown id = 4",
                            "(Error) PRAVIK_QVN_GetQVNStatus(), unknown id = 2"));
}

TEST(VideoExportsWithoutControls, PresenceIsZeroAndTheRestIsOne)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t value = kUntouchedVideoValue;
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    value = kUntouchedVideoValue;
    EXPECT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 4, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_QVX_SetQVXControl(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedVideoValue);
    EXPECT_THAT(LogLines("unknown id"), IsEmpty());
}

// Only the families with an ACP block answer 1 for which 0; the block's status is the device's.
TEST_F(VideoExports, AcpStatusByFamily)
{
    ASSERT_TRUE(g_registered);
    Start(kVarrowTestId);
    std::uint32_t value = kUntouchedVideoValue;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    value = kUntouchedVideoValue;
    EXPECT_EQ(PRAVIK_ACP_GetACPStatus(handle, 1, &value), PRAVIK_RESULT_FAILED)
        << "the device cannot read the block";
    EXPECT_EQ(value, kUntouchedVideoValue);
    EXPECT_EQ(PRAVIK_ACP_GetACPStatus(handle, 2, &value), PRAVIK_RESULT_FAILED);
}

TEST_F(VideoExports, AcpStatusOfADeviceWithoutTheBlock)
{
    Start();
    std::uint32_t value = kUntouchedVideoValue;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    value = kUntouchedVideoValue;
    ASSERT_EQ(PRAVIK_ACP_GetACPStatus(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, kUntouchedVideoValue) << "no block, no status to write";
}

}  // namespace
