#include <atomic>
#include <cstdint>
#include <vector>

#include "flashapp/app/pravik_exports.h"
#include "flashapp/core/pellow_flash.h"
#include "tests/flashapp/road/road_fixture.h"
#include "tests/support/reader_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::test::Bytes;
using pravik::test::FlashRoadTest;
using pravik::test::PatternBytes;
using pravik::test::TraceLines;

constexpr std::uint32_t kPellowRoadUserOffset = 0x80000;

class TracedFlashRoadTest : public FlashRoadTest {
protected:
    void SetUp() override { Install(true); }
};

TEST_F(TracedFlashRoadTest, DriverFindsTheBoardBehindTheGpusEngine)
{
    CPellowFlash flash(PravikExports(), SimMilliseconds);
    ASSERT_TRUE(flash.Detect()) << flash.GetLog();
    EXPECT_EQ(flash.GetPageSize(), 264u);
    EXPECT_EQ(flash.GetUserOffset(), static_cast<std::uint32_t>(kPellowRoadUserOffset));
    EXPECT_EQ(flash.GetPageCount(), 2048u);
    // The identification went over the GPU's own engine onto line 9, address 0xE0 first.
    EXPECT_FALSE(TraceLines("tamsel_i2c").empty());
    EXPECT_FALSE(TraceLines("line=9 S E0+ 30+ 9F+").empty());
}

// Pages written over the exports land in the DataFlash, across a page boundary and with the
// rest of the pages kept, and read back the same.
TEST_F(FlashRoadTest, PagesWrittenThroughTheExportsReadBack)
{
    const Bytes before = PatternBytes(264, 3);
    Board().Flash().LoadPage(1025, before);
    CPellowFlash flash(PravikExports(), SimMilliseconds);
    ASSERT_TRUE(flash.Detect()) << flash.GetLog();
    const Bytes image = PatternBytes(300, 9);
    std::atomic<std::uint32_t> percent{0};
    ASSERT_TRUE(flash.WriteFlashPages(image.data(), kPellowRoadUserOffset + 100, 300, percent))
        << flash.GetLog();
    EXPECT_EQ(percent.load(), 100u);

    const auto page0 = Board().Flash().Page(1024);
    const auto page1 = Board().Flash().Page(1025);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 164, page0.begin() + 100));
    EXPECT_TRUE(std::equal(image.begin() + 164, image.end(), page1.begin()));
    EXPECT_TRUE(std::equal(before.begin() + 136, before.end(), page1.begin() + 136))
        << "bytes after the image in its last page are kept";

    Bytes read(300);
    ASSERT_TRUE(flash.ReadFlashPages(read.data(), kPellowRoadUserOffset + 100, 300, percent))
        << flash.GetLog();
    EXPECT_EQ(read, image);
}

TEST_F(FlashRoadTest, DestroyingTheDriverRestoresTheGpusI2CClock)
{
    const DeviceHandle handle = [] {
        char errorText[256] = {};
        EXPECT_EQ(InitializePravik(errorText), 0u);
        return EnumerateDevices();
    }();
    const std::uint32_t clock = GetI2CClock(handle);
    ASSERT_NE(clock, 0u);
    {
        CPellowFlash flash(PravikExports(), SimMilliseconds);
        ASSERT_TRUE(flash.Detect()) << flash.GetLog();
        ASSERT_EQ(SetI2CClock(handle, clock / 2), 0u);
    }
    EXPECT_EQ(GetI2CClock(handle), clock);
}

}  // namespace
