// The clock control interface's base bodies: SCLK and MCLK through the pair operations, the
// reference clock, the video-decoder clocks through the device's PLL control, the printers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Records the pair operations' arguments and answers with fixed clocks.
class CRecordingClockControl : public CClockControl {
public:
    using CClockControl::CClockControl;

    bool SetClocks(std::uint32_t engine, std::uint32_t* engineOut, std::uint32_t memory,
                   std::uint32_t* memoryOut, ClockFlags flags) override
    {
        sets.push_back({engine, memory, flags.UseNearest});
        *engineOut = engine;
        *memoryOut = memory;
        return true;
    }
    bool GetClocks(std::uint32_t* engine, std::uint32_t* memory, ClockGetFlags flags) override
    {
        *engine = 61000;
        *memory = 91000;
        includeDPM = flags.IncludeDPMClocks;
        return true;
    }
    bool GetDefaultClocks(std::uint32_t*, std::uint32_t*) override { return false; }

    struct Set {
        std::uint32_t engine;
        std::uint32_t memory;
        std::uint8_t useNearest;
        bool operator==(const Set&) const = default;
    };
    std::vector<Set> sets;
    std::uint8_t includeDPM = 0;
};

// A decoder PLL at VCLK 54000 and DCLK 40000 that counts its updates.
class CFixedPLL : public CQVXPLLControl {
public:
    using CQVXPLLControl::CQVXPLLControl;

    bool GetUPLLVCO(std::uint32_t*) override { return false; }
    bool SetUPLLVCO(std::uint32_t) override { return false; }
    bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) override
    {
        *vclk = 54000;
        *dclk = 40000;
        return true;
    }
    bool SetClocks(std::uint32_t, std::uint32_t*, std::uint32_t, std::uint32_t*,
                   std::uint32_t) override
    {
        return false;
    }
    bool UpdateUPLL(std::uint32_t updateAsic) override
    {
        updates.push_back(updateAsic);
        return updateWorks;
    }
    bool SetMaxVCO(std::uint32_t) override { return false; }
    bool GetUPLLMaxVCO(std::uint32_t*) override { return false; }
    bool TurnOffUPLL() override { return false; }

    std::vector<std::uint32_t> updates;
    bool updateWorks = true;
};

// A device of no family whose decoder PLL a test may store.
class CPllDevice : public CGraphicsDevice {
public:
    CPllDevice()
        : CGraphicsDevice(1, 0, RegisterBarAddress(1), FrameBufferAddress(1), IOBarAddress(1))
    {
    }

    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}

    CFixedPLL& StorePLL()
    {
        m_pQVXPLLControl = std::make_unique<CFixedPLL>(this);
        return static_cast<CFixedPLL&>(*m_pQVXPLLControl);
    }
};

class ClockControlBase : public testing::Test {
protected:
    sim::Machine& machine = StartWithGpu();
    CPllDevice device;
    CRecordingClockControl control{&device};
};

TEST_F(ClockControlBase, EngineAndMemoryDomainsGoThroughThePairOperations)
{
    ClockFlags nearest;
    nearest.UseNearest = 1;
    EXPECT_TRUE(control.SetSCLK(60000, nearest));
    EXPECT_TRUE(control.SetMCLK(90000, ClockFlags{}));
    EXPECT_THAT(control.sets, ElementsAre(CRecordingClockControl::Set{60000, 0, 1},
                                          CRecordingClockControl::Set{0, 90000, 0}));
    std::uint32_t sclk = 0;
    std::uint32_t mclk = 0;
    EXPECT_TRUE(control.GetSCLK(&sclk));
    EXPECT_TRUE(control.GetMCLK(&mclk));
    EXPECT_EQ(sclk, 61000u);
    EXPECT_EQ(mclk, 91000u);
    EXPECT_EQ(control.includeDPM, 1);
    EXPECT_EQ(control.QuerySCLK(), 3u);
    EXPECT_EQ(control.QueryMCLK(), 3u);
}

TEST_F(ClockControlBase, OtherDomainsRefuseAndTheReferenceClockIsTheDevices)
{
    std::uint32_t clock = 7;
    EXPECT_FALSE(control.GetLCLK(&clock));
    EXPECT_FALSE(control.SetECLK(1, ClockFlags{}));
    EXPECT_FALSE(control.GetSAMCLKDivider(&clock, nullptr));
    EXPECT_EQ(clock, 7u);
    EXPECT_EQ(control.QueryLCLK(), 0u);
    EXPECT_EQ(control.GetSCLKStatus(), 0u);
    EXPECT_EQ(control.QueryREFCLK(), 1u);
    EXPECT_TRUE(control.GetREFCLK(&clock));
    EXPECT_EQ(clock, device.GetReferenceClock());
    EXPECT_EQ(control.ConvertSMUReg(1, 2), 0.0);
}

TEST_F(ClockControlBase, DecoderClocksWithoutAPLLControlWarnAndLeaveTheOutput)
{
    std::uint32_t clock = 7;
    EXPECT_FALSE(control.GetDCLK(&clock));
    EXPECT_FALSE(control.GetVCLK(&clock));
    EXPECT_EQ(clock, 7u);
    EXPECT_FALSE(control.SetDCLK(40000, ClockFlags{}));
    EXPECT_FALSE(control.SetVCLK(54000, ClockFlags{}));
    EXPECT_THAT(
        LogLines("(Warning) CClockControl::"),
        ElementsAre("(Warning) CClockControl::GetDCLK() - QVXPLLControl not available",
                    "(Warning) CClockControl::GetVCLK() - QVXPLLControl not available",
                    "(Warning) CClockControl::SetDCLK() - default implementation not available.",
                    "(Warning) CClockControl::SetVCLK() - default implementation not available."));
}

TEST_F(ClockControlBase, DecoderClocksComeFromThePLLAfterAnUpdate)
{
    CFixedPLL& pll = device.StorePLL();
    std::uint32_t dclk = 0;
    std::uint32_t vclk = 0;
    EXPECT_TRUE(control.GetDCLK(&dclk));
    EXPECT_TRUE(control.GetVCLK(&vclk));
    EXPECT_EQ(dclk, 40000u);
    EXPECT_EQ(vclk, 54000u);
    EXPECT_THAT(pll.updates, ElementsAre(0u, 0u));
    pll.updateWorks = false;
    EXPECT_FALSE(control.GetDCLK(&dclk));
}

TEST(ClockFlagsText, NamesRestoreAndNearest)
{
    ClockFlags flags;
    flags.RestoreClocks = 1;
    std::ostringstream text;
    text << flags << "; " << ClockGetFlags{1};
    EXPECT_EQ(text.str(), "RestoreClocks = 1, UseNearest = 0; IncludeDPMClocks = 1");
}

}  // namespace
}  // namespace pravik::test
