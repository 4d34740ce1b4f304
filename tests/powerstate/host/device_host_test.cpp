// The power-state library's host functions, called through its C entry points on a simulated
// device a host context names, and through a host a test installs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/host/device_host.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

// The fixture starts a simulated GPU, installs the device host and binds the device to a context,
// and the tests then follow register, port, delay and trace calls down to the device and the log.
// The installed host is one table for the whole process, whereas the device is reached through the
// context, so each can be missing on its own. The tests of the table itself replace it with a
// recorder and pass null contexts.
class PowerStateHost : public testing::Test {
protected:
    void SetUp() override
    {
        StartWithGpu();
        pravik::powerstate::InstallDeviceHost();
        // This comes after StartWithGpu, because the device whose address is bound must exist by
        // then.
        pravik::powerstate::BindDevice(m_host, &DeviceAt());
    }
    // Without this the device host would stay installed for later tests, which may expect none.
    void TearDown() override { KIVO_SetHost(nullptr); }

    KIVO_Context m_host{};
};

TEST_F(PowerStateHost, RegistersReachTheContextsDeviceAndWritesLogTheByteAddress)
{
    // Poke takes byte addresses and the library takes register indexes: index 0x1F1 times 4 is
    // 0x7C4, and 0x1F0 in the write below is 0x7C0.
    GpuOn().Poke(0x7C4, 0xCAFE0001);
    EXPECT_EQ(KIVO_ReadRegister(&m_host, 0x1F1), 0xCAFE0001u);
    KIVO_WriteRegister(&m_host, 0x1F0, 0x12);
    EXPECT_EQ(GpuOn().Peek(0x7C0), 0x12u);
    EXPECT_THAT(TraceLines("offset=0x7C0"),
                ElementsAre(EndsWith("WRITE direct offset=0x7C0 value=0x12")));
    EXPECT_THAT(LogLines("KIVO_WriteRegister"),
                ElementsAre("(Debug) KIVO_WriteRegister [0x000007C0] = 0x00000012"));

    KIVO_Delay(&m_host, 25000);
    EXPECT_THAT(LogLines("KIVO_Delay"), ElementsAre("(Debug) KIVO_Delay - 25000 msec"));
}

TEST_F(PowerStateHost, WithoutADeviceNothingIsReachedAndEachCallbackSaysSo)
{
    pravik::powerstate::BindDevice(m_host, nullptr);
    // Starting the device may already have left trace lines, so the test compares the count before
    // and after instead of expecting none.
    const std::size_t traced = TraceLines("gpu ").size();
    EXPECT_EQ(KIVO_ReadRegister(&m_host, 0x10), 0u);
    KIVO_WriteRegister(&m_host, 0x10, 1);
    EXPECT_EQ(KIVO_IOReadRegister(&m_host, 0x10), 0u);
    KIVO_IOWriteRegister(&m_host, 0x10, 1);
    KIVO_Delay(&m_host, 10);
    EXPECT_EQ(TraceLines("gpu ").size(), traced);
    EXPECT_THAT(
        LogLines("Cannot find active device"),
        ElementsAre("(Debug) KIVO_ReadRegister - Error: Cannot find active device in CTool",
                    "(Debug) KIVO_WriteRegister - Error: Cannot find active device in CTool",
                    "(Debug) KIVO_IOReadRegister - Error: Cannot find active device in CTool",
                    "(Debug) KIVO_IOWriteRegister - Error: Cannot find active device in CTool",
                    "(Debug) KIVO_Delay - Error: Cannot find active device in CTool"));
}

TEST_F(PowerStateHost, PortOffsetsPastSixteenBitsAreRefusedNotWrapped)
{
    const std::size_t traced = TraceLines("io_pair").size();
    // Cut to 16 bits, 0x10004 would become port 4 and reach an unrelated register. The unchanged
    // trace count below shows that no port was touched.
    EXPECT_EQ(KIVO_IOReadRegister(&m_host, 0x10004), 0u);
    KIVO_IOWriteRegister(&m_host, 0x10004, 7);
    EXPECT_EQ(TraceLines("io_pair").size(), traced);
    EXPECT_THAT(
        LogLines("out of range"),
        ElementsAre("(Error) KIVO_IOReadRegister - Error: port offset 0x10004 is out of range",
                    "(Error) KIVO_IOWriteRegister - Error: port offset 0x10004 is out of range"));
}

TEST_F(PowerStateHost, TracesAreFormattedAndCutAt255Characters)
{
    KIVO_LOG("KIVO_AllocateMemory size = %d, ptr = 0x%08X\n", 16, 0u);
    // The cut text has lost its line end; the next trace ends the line.
    KIVO_LOG("%s\n", std::string(300, 'x').c_str());
    KIVO_LOG("!\n");
    // The limit applies to the formatted text alone: all 255 characters survive after the
    // "KIVO_LOG : " prefix.
    EXPECT_THAT(LogLines("KIVO_LOG"),
                ElementsAre("(Debug) KIVO_LOG : KIVO_AllocateMemory size = 16, ptr = 0x00000000",
                            "(Debug) KIVO_LOG : " + std::string(255, 'x') + "KIVO_LOG : !"));
}

// A host a test installs sees every call; without a host the calls answer as with no device.
std::vector<std::string> g_calls;

TEST(PowerStateHostTable, CallsGoToTheInstalledHost)
{
    // The table is installed by pointer, as the check of KIVO_GetHost shows, so it must outlive
    // the calls. Its lambdas capture nothing and therefore record into the namespace-scope list,
    // which is not cleared between the checks.
    static KIVO_HostFunctions recorder{};
    recorder.readRegister = [](KIVO_Context*, std::uint32_t index) {
        g_calls.push_back("read " + std::to_string(index));
        return 7u;
    };
    recorder.writeRegister = [](KIVO_Context*, std::uint32_t index, std::uint32_t) {
        g_calls.push_back("write " + std::to_string(index));
    };
    recorder.delay = [](KIVO_Context*, std::uint32_t microseconds) {
        g_calls.push_back("delay " + std::to_string(microseconds));
    };
    recorder.log = [](const char* text) { g_calls.push_back(text); };
    KIVO_SetHost(&recorder);
    EXPECT_EQ(KIVO_GetHost(), &recorder);
    EXPECT_EQ(KIVO_ReadRegister(nullptr, 3), 7u);
    KIVO_WriteRegister(nullptr, 4, 0);
    // The recorder leaves this callback null, so the read answers 0 and adds nothing to the list.
    EXPECT_EQ(KIVO_IOReadRegister(nullptr, 5), 0u);
    KIVO_Delay(nullptr, 6);
    KIVO_LOG("text %d", 8);
    EXPECT_THAT(g_calls, ElementsAre("read 3", "write 4", "delay 6", "text 8"));

    KIVO_SetHost(nullptr);
    EXPECT_EQ(KIVO_ReadRegister(nullptr, 3), 0u);
    KIVO_LOG("dropped");
    EXPECT_THAT(g_calls, testing::SizeIs(4));

    // A host that writes no trace now is given none.
    static bool logging = false;
    // Until now this callback was null and "text 8" still arrived, so a host without it is given
    // its traces. Once set, its answer is asked for again on later traces.
    recorder.logging = [] { return logging ? 1 : 0; };
    KIVO_SetHost(&recorder);
    EXPECT_EQ(KIVO_Logging(), 0);
    KIVO_LOG("quiet %d", 9);
    logging = true;
    EXPECT_EQ(KIVO_Logging(), 1);
    KIVO_LOG("heard %d", 10);
    EXPECT_THAT(g_calls, ElementsAre("read 3", "write 4", "delay 6", "text 8", "heard 10"));
    KIVO_SetHost(nullptr);
}

// The device host traces only while the log's Debug stream writes.
TEST_F(PowerStateHost, TracesFollowTheDebugStream)
{
    CToolLog::Instance()->SetVerbosity(1);
    EXPECT_EQ(KIVO_Logging(), 0);
    KIVO_LOG("unseen\n");
    // Verbosity 1 silences the trace of this write but not the write itself, as the Peek below
    // confirms.
    KIVO_WriteRegister(&m_host, 0x1F0, 0x12);
    CToolLog::Instance()->SetVerbosity(3);
    EXPECT_EQ(KIVO_Logging(), 1);
    KIVO_LOG("seen\n");
    EXPECT_EQ(GpuOn().Peek(0x7C0), 0x12u);
    EXPECT_THAT(LogLines("KIVO_"), ElementsAre("(Debug) KIVO_LOG : seen"));
}

}  // namespace
