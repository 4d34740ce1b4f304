#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flashapp/core/image_compare.h"
#include "flashapp/core/pellow_flash.h"
#include "tests/flashapp/seam/fake_pravik.h"

namespace {

using pravik::sim::DataFlash;
using pravik::test::FakePravik;
using pravik::test::SimBoard;
using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr std::uint32_t kUserOffset = 0x80000;

Bytes Pattern(std::size_t count, std::uint8_t seed)
{
    Bytes bytes(count);
    for (std::size_t index = 0; index < count; ++index) {
        bytes[index] = static_cast<std::uint8_t>(seed + index * 13);
    }
    return bytes;
}

// One graphics device with the board on line 8, and the driver over the fake exports.
class PellowFlashTest : public testing::Test {
protected:
    explicit PellowFlashTest(const DataFlash::Config& config = {}) : board(pravik, config)
    {
        board.AttachTo(pravik.Line(device, 8));
    }

    void DetectAndReset()
    {
        ASSERT_TRUE(flash.Detect()) << flash.GetLog();
        flash.ClearLog();
        pravik.ClearCalls();
        board.trace.clear();
    }

    Bytes FlashBytes(std::uint32_t page, std::uint32_t byte, std::size_t count) const
    {
        return board.Contents(page << 9 | byte, count);
    }

    std::vector<std::string> TraceOf(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const auto& line : board.trace) {
            if (line.starts_with(prefix)) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    FakePravik pravik;
    DeviceHandle device = pravik.AddDevice();
    SimBoard board;
    CPellowFlash flash{FakePravik::Imports(), [this] { return pravik.Milliseconds(); }};
    std::atomic<std::uint32_t> percent{0};
};

class DetectedFlashTest : public PellowFlashTest {
protected:
    void SetUp() override { DetectAndReset(); }
};

TEST_F(PellowFlashTest, DetectFindsThe4MbitFlashWith264BytePages)
{
    ASSERT_TRUE(flash.Detect());
    EXPECT_EQ(flash.GetLog(), "Current I2C clock speed = 50\n");
    EXPECT_EQ(flash.GetPageSize(), 264u);
    EXPECT_EQ(flash.GetUserOffset(), kUserOffset);
    EXPECT_EQ(flash.GetPageCount(), 2048u);
    EXPECT_EQ(flash.GetFlashSizeCode(), 4u);
}

TEST(PellowFlashDetect, FailsWithoutDevicesOrBoard)
{
    FakePravik empty;
    CPellowFlash lonely(FakePravik::Imports());
    EXPECT_FALSE(lonely.Detect());
    EXPECT_EQ(lonely.GetLog(), "Pravik initialization failed: No valid devices found!\n");
    EXPECT_TRUE(lonely.InitializationFailed());
    EXPECT_EQ(lonely.GetInitializationError(), "No valid devices found!");

    FakePravik noBoard;
    noBoard.AddDevice();
    CPellowFlash unanswered(FakePravik::Imports());
    EXPECT_FALSE(unanswered.Detect());
    EXPECT_EQ(unanswered.GetLog(),
              "failed to set SPI command register to 0x9f\n"
              "failed to read SPI status\nsupported GPU not found\n");
    EXPECT_FALSE(unanswered.InitializationFailed());
    noBoard.ClearCalls();
    Bytes bytes(4);
    EXPECT_FALSE(unanswered.ReadFlash(bytes.data(), 0, 4)) << "no handle is kept";
    EXPECT_EQ(unanswered.GetFlashSizeCode(), 0u);
    EXPECT_TRUE(noBoard.Calls().empty());
}

// Enumeration goes on past every device that is not the supported flash, keeping the last
// candidate's handle and clock as it goes.
TEST(PellowFlashDetect, SkipsEveryDeviceThatIsNotTheSupportedFlash)
{
    FakePravik pravik;
    std::vector<std::unique_ptr<SimBoard>> boards;
    const auto addBoard = [&](const DataFlash::Config& config) -> SimBoard& {
        const DeviceHandle device = pravik.AddDevice();
        boards.push_back(std::make_unique<SimBoard>(pravik, config));
        boards.back()->AttachTo(pravik.Line(device, 8));
        return *boards.back();
    };
    pravik.AddDevice();
    addBoard({.id = {0x20, 0x24, 0, 0}});
    addBoard({.densityCode = 5});
    addBoard({}).bridge.FailStatusReads(1);
    SimBoard& good = addBoard({.binaryPages = true});

    CPellowFlash flash(FakePravik::Imports(), [&pravik] { return pravik.Milliseconds(); });
    ASSERT_TRUE(flash.Detect());
    EXPECT_EQ(flash.GetLog(),
              "failed to set SPI command register to 0x9f\n"
              "failed to read SPI status\n"
              "SPI_STATUS incorrect = 20\n"
              "Current I2C clock speed = 50\n"
              "SPI flash device returned unexpected status, ISF mem size code = 0x5\n"
              "Current I2C clock speed = 50\n"
              "failed to read SPI data\n"
              "Failed to read SPI flash status register\n"
              "Current I2C clock speed = 50\n");
    EXPECT_EQ(flash.GetPageSize(), 256u);

    good.flash.LoadPage(3, Bytes{0x77});
    std::uint8_t byte = 0;
    ASSERT_TRUE(flash.ReadFlash(&byte, 3 * 256, 1));
    EXPECT_EQ(byte, 0x77) << "the accepted device is the one that is kept";
}

TEST_F(PellowFlashTest, DestructorWritesTheSavedClockBack)
{
    {
        CPellowFlash detecting(FakePravik::Imports(), [this] { return pravik.Milliseconds(); });
        ASSERT_TRUE(detecting.Detect());
        FakePravik::Imports().SetI2CClock(device, 100);
    }
    EXPECT_EQ(pravik.ClockOf(device), 50u);
}

TEST_F(DetectedFlashTest, RegisterAndDataTransfersFollowTheBridgeProtocol)
{
    std::uint32_t id = 0;
    ASSERT_TRUE(flash.ReadID(device, 1, &id));
    EXPECT_EQ(id, 0x24u);
    EXPECT_EQ(pravik.Calls(), (Calls{"SetLine 8", "W0 E0 30 9F", "W0 E0 31 01", "W1 E0 3F", "R0 E1 1"}));

    pravik.ClearCalls();
    Bytes bytes(10);
    ASSERT_TRUE(flash.ReadFlash(bytes.data(), 0x080A10, 10));
    EXPECT_EQ(pravik.Calls(), (Calls{"SetLine 8", "W0 E0 30 03", "W0 E0 31 10", "W0 E0 32 0A",
                                     "W0 E0 33 08", "W1 E0 3F", "R0 E1 8", "W1 E0 3F", "R0 E1 2"}));

    pravik.ClearCalls();
    const Bytes data = Pattern(9, 1);
    ASSERT_TRUE(flash.SPIWriteToBuffer(1, 0x20, data.data(), 9));
    EXPECT_EQ(pravik.Calls(),
              (Calls{"SetLine 8", "W0 E0 30 87", "W0 E0 31 20", "W0 E0 32 00", "W0 E0 33 00",
                     "W0 E0 3F 01 0E 1B 28 35 42 4F 5C", "W0 E0 3F 69"}));

    pravik.ClearCalls();
    ASSERT_TRUE(flash.ReadFlash(bytes.data(), 0x200, 0));
    EXPECT_EQ(pravik.Calls().size(), 5u) << "a read of 0 bytes still sets command and address";
}

TEST_F(DetectedFlashTest, PageCommandsStartWithTheStartByteAndPollUntilReady)
{
    ASSERT_TRUE(flash.SPIPageToBuffer(1, 0x80200));
    const Calls& calls = pravik.Calls();
    ASSERT_GE(calls.size(), 9u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 9),
              (Calls{"SetLine 8", "W0 E0 30 55", "W0 E0 31 00", "W0 E0 32 02", "W0 E0 33 08",
                     "W0 E0 3F 01", "SetLine 8", "W0 E0 30 D7", "W1 E0 3F"}));
    EXPECT_EQ(TraceOf("DataFlash 0x55"), Calls{"DataFlash 0x55 address 0x080200 data 0"});
    EXPECT_FALSE(board.flash.Busy());
    EXPECT_EQ(flash.GetLog(), "");

    ASSERT_TRUE(flash.SPIBufferToPage(0, 0x80001));
    EXPECT_EQ(flash.GetLog(), "SPIBufferToPage(), Address specified is invalid page address = 0x80001\n")
        << "the command still runs";
}

TEST_F(DetectedFlashTest, ToFlashAddressPlacesLinearBytesOnPages)
{
    EXPECT_EQ(flash.ToFlashAddress(0), 0u);
    EXPECT_EQ(flash.ToFlashAddress(263), 263u);
    EXPECT_EQ(flash.ToFlashAddress(264), 512u);
    EXPECT_EQ(flash.ToFlashAddress(0x10000), 248u * 512 + 64) << "a 64 KB segment starts mid-page";
    EXPECT_EQ(flash.GetLog(), "");

    CPellowFlash undetected(FakePravik::Imports());
    EXPECT_EQ(undetected.ToFlashAddress(0x10000), 0x10000u);
    EXPECT_EQ(undetected.GetLog(), "ERROR! current SPI page size = 0 not supported!\n");
}

TEST_F(DetectedFlashTest, PagedWriteAndReadRoundTripAcrossPages)
{
    const Bytes image = Pattern(3 * 264, 5);
    ASSERT_TRUE(flash.WriteFlashPages(image.data(), kUserOffset, image.size(), percent));
    EXPECT_EQ(percent, 100u);
    EXPECT_EQ(FlashBytes(1024, 0, image.size()), image);
    EXPECT_TRUE(TraceOf("DataFlash 0x53").empty()) << "whole pages need no transfer first";
    EXPECT_EQ(TraceOf("DataFlash 0x83"), (Calls{"DataFlash 0x83 address 0x080000 data 0",
                                                "DataFlash 0x83 address 0x080200 data 0",
                                                "DataFlash 0x83 address 0x080400 data 0"}));

    Bytes read(image.size(), 0);
    percent = 0;
    ASSERT_TRUE(flash.ReadFlashPages(read.data(), kUserOffset, read.size(), percent));
    EXPECT_EQ(read, image);
    EXPECT_EQ(percent, 100u);
    EXPECT_EQ(flash.GetLog(), "");
}

// The first pass of an unaligned start and the last pass of a range fill only part of their
// page: the rest of those pages must keep what they held.
TEST_F(DetectedFlashTest, PartialPagesKeepTheirOtherBytes)
{
    const Bytes before = Pattern(264, 0x40);
    for (std::uint32_t page = 1024; page < 1027; ++page) {
        board.flash.LoadPage(page, before);
    }
    const Bytes data = Pattern(300, 0x90);
    const std::uint32_t start = kUserOffset + 200;
    ASSERT_TRUE(flash.WriteFlashPages(data.data(), start, data.size(), percent));

    EXPECT_EQ(FlashBytes(1024, 0, 200), Bytes(before.begin(), before.begin() + 200));
    EXPECT_EQ(FlashBytes(1024, 200, 300), data);
    EXPECT_EQ(FlashBytes(1025, 236, 28), Bytes(before.begin() + 236, before.end()));
    EXPECT_EQ(FlashBytes(1026, 0, 264), before) << "nothing past the range";
    EXPECT_EQ(TraceOf("DataFlash 0x84"), (Calls{"DataFlash 0x84 address 0x0000C8 data 64",
                                                "DataFlash 0x84 address 0x000000 data 236"}));
    EXPECT_EQ(TraceOf("DataFlash 0x53"), (Calls{"DataFlash 0x53 address 0x080000 data 0",
                                                "DataFlash 0x53 address 0x080200 data 0"}));
}

TEST_F(DetectedFlashTest, ZeroByteTransfersMoveNothing)
{
    Bytes bytes(1);
    EXPECT_TRUE(flash.ReadFlashPages(bytes.data(), kUserOffset, 0, percent));
    EXPECT_TRUE(flash.WriteFlashPages(bytes.data(), kUserOffset, 0, percent));
    EXPECT_TRUE(pravik.Calls().empty());
}

TEST_F(DetectedFlashTest, ReadBackShowsTheFirstBadAddress)
{
    const Bytes image = Pattern(600, 3);
    ASSERT_TRUE(flash.WriteFlashPages(image.data(), kUserOffset, image.size(), percent));
    board.flash.FlipBitOnRead(1025, 10, 0x01);
    board.flash.FlipBitOnRead(1026, 0, 0x80);

    Bytes read(image.size(), 0);
    ASSERT_TRUE(flash.ReadFlashPages(read.data(), kUserOffset, read.size(), percent));
    const auto mismatch = FindImageMismatch(read.data(), image.data(), image.size());
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->offset, 264u + 10);
    EXPECT_EQ(mismatch->read, image[274] ^ 0x01);
    EXPECT_EQ(mismatch->expected, image[274]);
    EXPECT_EQ(mismatch->count, 2u);
    EXPECT_FALSE(FindImageMismatch(image.data(), image.data(), image.size()));
}

TEST_F(DetectedFlashTest, AbortStopsAtTheNextPage)
{
    board.flash.SetTrace([this](const std::string& line) {
        if (line == "DataFlash 0x83 address 0x080200 data 0") {
            flash.RequestAbort();
        }
    });
    const Bytes image = Pattern(4 * 264, 9);
    EXPECT_FALSE(flash.WriteFlashPages(image.data(), kUserOffset, image.size(), percent));
    EXPECT_EQ(flash.GetLog(), "Write Flash in bitstream using pages aborted\n");
    EXPECT_EQ(percent, 50u);
    EXPECT_EQ(FlashBytes(1025, 0, 264), Bytes(image.begin() + 264, image.begin() + 528));
    EXPECT_EQ(FlashBytes(1026, 0, 1), Bytes{0xFF});

    flash.ClearLog();
    board.flash.SetTrace([this](const std::string& line) {
        if (line == "DataFlash 0x53 address 0x080000 data 0") {
            flash.RequestAbort();
        }
    });
    Bytes read(image.size(), 0);
    EXPECT_FALSE(flash.ReadFlashPages(read.data(), kUserOffset, read.size(), percent));
    EXPECT_EQ(flash.GetLog(), "Read Flash in bitstream using pages aborted\n");
    EXPECT_EQ(percent, 25u);
}

TEST_F(DetectedFlashTest, AbortRequestedBeforeTheStartHasNoEffect)
{
    flash.RequestAbort();
    Bytes read(2 * 264, 0);
    EXPECT_TRUE(flash.ReadFlashPages(read.data(), kUserOffset, read.size(), percent));
}

// A range that would run past the last page is refused before any transfer instead of
// wrapping round to page 0.
struct RangeCase {
    const char* name;
    bool binaryPages;
    std::uint32_t address;
    std::uint32_t count;
    bool fits;
    // The flash's bytes from the address to its end.
    std::uint32_t room;
};

class FlashRangeTest : public PellowFlashTest, public testing::WithParamInterface<RangeCase> {
protected:
    FlashRangeTest() : PellowFlashTest({.binaryPages = GetParam().binaryPages}) {}
    void SetUp() override { DetectAndReset(); }
};

TEST_P(FlashRangeTest, PagedTransfersRefuseRangesPastTheEnd)
{
    const RangeCase& range = GetParam();
    Bytes bytes(range.count, 0x00);
    const bool wrote = flash.WriteFlashPages(bytes.data(), range.address, range.count, percent);
    const bool read = flash.ReadFlashPages(bytes.data(), range.address, range.count, percent);
    const bool dumped = flash.ReadFlashToBuffer(bytes.data(), range.address, range.count,
                                                [](std::uint32_t, std::uint32_t) {});
    EXPECT_EQ(wrote, range.fits);
    EXPECT_EQ(read, range.fits);
    EXPECT_EQ(dumped, range.fits);
    EXPECT_EQ(flash.BytesFrom(range.address), range.room);
    if (!range.fits) {
        std::ostringstream line;
        line << "Flash range at address = 0x" << std::hex << range.address
             << ", length = " << std::dec << range.count << " passes the end of the flash\n";
        EXPECT_EQ(flash.GetLog(), line.str() + line.str() + line.str());
        EXPECT_TRUE(pravik.Calls().empty());
        EXPECT_EQ(board.flash.Page(0)[0], 0xFF) << "page 0 untouched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FlashRangeTest,
    testing::Values(RangeCase{"UserAreaExactly", false, 0x80000, 1024 * 264, true, 1024 * 264},
                    RangeCase{"OneByteTooLong", false, 0x80000, 1024 * 264 + 1, false, 1024 * 264},
                    RangeCase{"LastPageEnd", false, 2047u << 9 | 200, 64, true, 64},
                    RangeCase{"LastPagePlusOne", false, 2047u << 9 | 200, 65, false, 64},
                    RangeCase{"ByteAddressPastPage", false, 0x80000 | 300, 1, false, 0},
                    RangeCase{"PageNumberPastEnd", false, 2048u << 9, 1, false, 0},
                    RangeCase{"BinaryUserOffsetIsTheEnd", true, 0x80000, 1, false, 0},
                    RangeCase{"BinaryLastPage", true, 0x7FF00, 256, true, 256}),
    [](const testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

TEST_F(DetectedFlashTest, WholeFlashDebugReadStartsMidPageAndReportsProgress)
{
    const Bytes image = Pattern(3 * 264, 0x21);
    for (std::uint32_t page = 0; page < 3; ++page) {
        board.flash.LoadPage(1024 + page, Bytes(image.begin() + page * 264, image.begin() + (page + 1) * 264));
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> progress;
    Bytes read(500, 0);
    ASSERT_TRUE(flash.ReadFlashToBuffer(read.data(), kUserOffset + 100, 500,
                                        [&progress](std::uint32_t done, std::uint32_t total) {
                                            progress.emplace_back(done, total);
                                        }));
    EXPECT_EQ(read, Bytes(image.begin() + 100, image.begin() + 600));
    EXPECT_EQ(progress, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                            {0, 500}, {164 + 264, 500}, {500, 500}}));
}

TEST_F(DetectedFlashTest, ReadyBitIsTestedBeforeTheTime)
{
    CPellowFlash timed(FakePravik::Imports(), [this] {
        return board.flash.Busy() ? pravik.Milliseconds() : pravik.Milliseconds() + 1000;
    });
    ASSERT_TRUE(timed.Detect());
    EXPECT_TRUE(timed.SPIBufferToPage(0, kUserOffset))
        << "ready on the poll that also finds the time run out: " << timed.GetLog();
}

class SlowFlashTest : public PellowFlashTest {
protected:
    SlowFlashTest() : PellowFlashTest({.programTime = 150ms}) {}
    void SetUp() override { DetectAndReset(); }
};

TEST_F(SlowFlashTest, ReadyAfter100MillisecondsIsATimeOut)
{
    const Bytes page = Pattern(264, 1);
    EXPECT_FALSE(flash.WriteFlashPages(page.data(), kUserOffset, page.size(), percent));
    EXPECT_EQ(flash.GetLog(),
              "SPIPollReady(), timeout occurred\n"
              "SPIBufferToPage(), timeout occurred while polling for SPI ready\n"
              "Error while writing to a page at address = 0x80000\n");
}

// Each failing transfer ends its operation with the line that names the step.
struct TransferFailure {
    const char* name;
    std::function<bool(CPellowFlash&, DeviceHandle)> operation;
    std::uint32_t goodStarts;
    const char* log;
};

class TransferFailureTest : public DetectedFlashTest,
                            public testing::WithParamInterface<TransferFailure> {};

TEST_P(TransferFailureTest, LogsTheFailingStep)
{
    board.bridge.NakStartAfter(GetParam().goodStarts);
    EXPECT_FALSE(GetParam().operation(flash, device));
    EXPECT_EQ(flash.GetLog(), GetParam().log);
}

bool ReadEight(CPellowFlash& flash, DeviceHandle)
{
    std::uint8_t bytes[8];
    return flash.ReadFlash(bytes, 0x80000, 8);
}

bool WriteBufferEight(CPellowFlash& flash, DeviceHandle)
{
    const std::uint8_t bytes[8] = {};
    return flash.SPIWriteToBuffer(0, 0, bytes, 8);
}

bool ReadBufferEight(CPellowFlash& flash, DeviceHandle)
{
    std::uint8_t bytes[8];
    return flash.SPIReadFromBuffer(0, 0, bytes, 8);
}

bool PageToBuffer(CPellowFlash& flash, DeviceHandle) { return flash.SPIPageToBuffer(0, 0x80000); }
bool BufferToPage(CPellowFlash& flash, DeviceHandle) { return flash.SPIBufferToPage(0, 0x80000); }

bool ReadId(CPellowFlash& flash, DeviceHandle device)
{
    std::uint32_t value = 0;
    return flash.ReadID(device, 0, &value);
}

bool ReadStatus(CPellowFlash& flash, DeviceHandle)
{
    std::uint8_t status = 0;
    return flash.ReadStatus(&status);
}

bool PagedRead(CPellowFlash& flash, DeviceHandle)
{
    std::uint8_t bytes[16];
    std::atomic<std::uint32_t> done{0};
    return flash.ReadFlashPages(bytes, 0x80000, 16, done);
}

bool PagedWrite(CPellowFlash& flash, DeviceHandle)
{
    const std::uint8_t bytes[16] = {};
    std::atomic<std::uint32_t> done{0};
    return flash.WriteFlashPages(bytes, 0x80200, 16, done);
}

bool DebugRead(CPellowFlash& flash, DeviceHandle)
{
    std::uint8_t bytes[300];
    return flash.ReadFlashToBuffer(bytes, 0x80000 + 260, 300, [](std::uint32_t, std::uint32_t) {});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TransferFailureTest,
    testing::Values(
        TransferFailure{"ReadFlashCommand", ReadEight, 0,
                        "ReadFlash(), error while writing to address\n"},
        TransferFailure{"ReadFlashAddress", ReadEight, 2,
                        "ReadFlash(), error while writing SPI address\n"},
        TransferFailure{
            "ReadFlashSelect", ReadEight, 4,
            "ReadFlash(), error occurred while trying to prepared for data byte read\n"},
        TransferFailure{"ReadFlashData", ReadEight, 5,
                        "ReadFlash(), error occurred while reading flash data bytes from device\n"},
        TransferFailure{"WriteBufferCommand", WriteBufferEight, 0,
                        "SPIWriteToBuffer(), error occurred while writing to SPI device\n"},
        TransferFailure{"WriteBufferAddress", WriteBufferEight, 3,
                        "SPIWriteToBuffer(), error occurred while writing SPI address\n"},
        TransferFailure{
            "WriteBufferData", WriteBufferEight, 4,
            "SPIWriteToBuffer(), error occurred while writing data bytes to SPI buffer\n"},
        TransferFailure{"ReadBufferCommand", ReadBufferEight, 0,
                        "SPIReadFromBuffer(), error occurred while writing to SPI device\n"},
        TransferFailure{"ReadBufferAddress", ReadBufferEight, 1,
                        "SPIReadFromBuffer(), error occurred while writing SPI address\n"},
        TransferFailure{"ReadBufferSelect", ReadBufferEight, 4,
                        "SPIReadFromBuffer(), error occurred while writing to SPI data address\n"},
        TransferFailure{"ReadBufferData", ReadBufferEight, 5,
                        "SPIReadFromBuffer(), error occurred while reading data bytes\n"},
        TransferFailure{"PageToBufferCommand", PageToBuffer, 0,
                        "SPIPageToBuffer(), error occurred while writing to SPI device\n"},
        TransferFailure{"PageToBufferAddress", PageToBuffer, 1,
                        "SPIPageToBuffer(), error occurred while writing SPI address\n"},
        TransferFailure{"PageToBufferStart", PageToBuffer, 4,
                        "SPIPageToBuffer(), error occurred while writing to SPI device\n"},
        TransferFailure{"PageToBufferPoll", PageToBuffer, 6,
                        "failed to send command to read SPI data\n"
                        "SPIPollReady(), error reading SPI status register\n"
                        "SPIPageToBuffer(), timeout occurred while polling for SPI ready\n"},
        TransferFailure{"BufferToPageCommand", BufferToPage, 0,
                        "SPIBufferToPage(), error occurred while writing to SPI device\n"},
        TransferFailure{"BufferToPageAddress", BufferToPage, 3,
                        "SPIBufferToPage(), error occurred while writing SPI address\n"},
        TransferFailure{"BufferToPageStart", BufferToPage, 4,
                        "SPIBufferToPage(), error occurred while writing to SPI device\n"},
        TransferFailure{"BufferToPagePollCommand", BufferToPage, 5,
                        "SPIPollReady(), error reading SPI status register\n"
                        "SPIBufferToPage(), timeout occurred while polling for SPI ready\n"},
        TransferFailure{"IdCommand", ReadId, 0, "failed to set SPI command register to 0x9f\n"},
        TransferFailure{"IdIndex", ReadId, 1, "failed to set byte offset\n"},
        TransferFailure{"IdSelect", ReadId, 2, "failed to send command to read SPI data\n"},
        TransferFailure{"IdData", ReadId, 3, "failed to read SPI data\n"},
        TransferFailure{"StatusCommand", ReadStatus, 0, ""},
        TransferFailure{"StatusData", ReadStatus, 2, "failed to read SPI data\n"},
        TransferFailure{"PagedReadTransfer", PagedRead, 0,
                        "SPIPageToBuffer(), error occurred while writing to SPI device\n"
                        "Error while reading a page at address = 0x80000\n"},
        TransferFailure{"PagedReadBuffer", PagedRead, 8,
                        "SPIReadFromBuffer(), error occurred while writing to SPI device\n"
                        "Error while reading from buffer at address = 0x80000\n"},
        TransferFailure{"PagedWritePartialTransfer", PagedWrite, 0,
                        "SPIPageToBuffer(), error occurred while writing to SPI device\n"
                        "Error while reading a page at address = 0x80200\n"},
        TransferFailure{"PagedWriteBuffer", PagedWrite, 8,
                        "SPIWriteToBuffer(), error occurred while writing to SPI device\n"
                        "Error while write to buffer at address = 0x80200\n"},
        TransferFailure{"PagedWritePage", PagedWrite, 14,
                        "SPIBufferToPage(), error occurred while writing to SPI device\n"
                        "Error while writing to a page at address = 0x80200\n"},
        TransferFailure{
            "DebugReadFirstPage", DebugRead, 0,
            "ReadFlash(), error while writing to address\nError while reading first page\n"},
        TransferFailure{"DebugReadNextPage", DebugRead, 6,
                        "ReadFlash(), error while writing to address\n"
                        "Error while reading a page at address = 0x80200\n"}),
    [](const testing::TestParamInfo<TransferFailure>& test) {
        return std::string(test.param.name);
    });

}  // namespace
