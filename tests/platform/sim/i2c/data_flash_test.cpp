#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/i2c/data_flash.h"

namespace {

using pravik::sim::DataFlash;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Drives the flash as an SPI host: one command per chip select.
class DataFlashTest : public testing::Test {
protected:
    explicit DataFlashTest(const DataFlash::Config& config = {})
        : flash(config, [this] { return now; })
    {
    }

    Bytes Command(const Bytes& out, std::size_t readCount = 0, const Bytes& data = {})
    {
        flash.Select();
        for (const std::uint8_t byte : out) {
            flash.Transfer(byte);
        }
        for (const std::uint8_t byte : data) {
            flash.Transfer(byte);
        }
        Bytes answer;
        for (std::size_t index = 0; index < readCount; ++index) {
            answer.push_back(flash.Transfer(0x00));
        }
        flash.Deselect();
        return answer;
    }

    void WaitReady() { now += 1s; }

    std::chrono::microseconds now{0};
    DataFlash flash;
};

// Opcode followed by the 24-bit address, high byte first.
Bytes Op(std::uint8_t opcode, std::uint32_t address)
{
    return {opcode, static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address)};
}

constexpr std::uint32_t PageAddress(std::uint32_t page, std::uint32_t byte = 0)
{
    return page << 9 | byte;
}

TEST_F(DataFlashTest, IdentifiesAndReportsReadyStatusWithDensityAndPageSize)
{
    EXPECT_EQ(Command({0x9F}, 4), (Bytes{0x1F, 0x24, 0x00, 0x00}));
    EXPECT_EQ(Command({0xD7}, 3), (Bytes{0x9C, 0x9C, 0x9C})) << "status repeats while selected";
    EXPECT_EQ(flash.PageSize(), 264u);

    DataFlash binary({.binaryPages = true}, [this] { return now; });
    EXPECT_EQ(binary.Status(), 0x9D);
    EXPECT_EQ(binary.PageSize(), 256u);
}

TEST_F(DataFlashTest, BuffersAreSeparateAndWrapAtTheirEnd)
{
    Command(Op(0x84, 262), 0, {1, 2, 3, 4});
    Command(Op(0x87, 0), 0, {9});
    EXPECT_EQ(Command(Op(0xD1, 262), 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Command(Op(0xD1, 0), 2), (Bytes{3, 4})) << "the write wrapped to offset 0";
    EXPECT_EQ(Command(Op(0xD3, 0), 2), (Bytes{9, DataFlash::kBufferFill}));
}

TEST_F(DataFlashTest, ProgramsAPageWithEraseAndTransfersItBack)
{
    Bytes page(264);
    for (std::size_t index = 0; index < page.size(); ++index) {
        page[index] = static_cast<std::uint8_t>(index * 7);
    }
    Command(Op(0x84, 0), 0, page);
    Command(Op(0x83, PageAddress(1024)));
    EXPECT_EQ(flash.Status() & 0x80, 0) << "busy while programming";
    WaitReady();
    EXPECT_EQ(Bytes(flash.Page(1024).begin(), flash.Page(1024).end()), page);

    Command(Op(0x55, PageAddress(1024)));
    WaitReady();
    EXPECT_EQ(Command(Op(0xD3, 260), 4), (Bytes{page[260], page[261], page[262], page[263]}));
}

TEST_F(DataFlashTest, ProgramWithoutEraseOnlyClearsBits)
{
    flash.LoadPage(5, Bytes{0xF0, 0x0F, 0xFF});
    Command(Op(0x84, 0), 0, {0x3C, 0x3C, 0x00});
    Command(Op(0x88, PageAddress(5)));
    WaitReady();
    EXPECT_EQ(Command(Op(0x03, PageAddress(5)), 3), (Bytes{0x30, 0x0C, 0x00}));

    Command(Op(0x84, 0), 0, {0xFF, 0xFF, 0xAB});
    Command(Op(0x83, PageAddress(5)));
    WaitReady();
    EXPECT_EQ(Command(Op(0x03, PageAddress(5)), 3), (Bytes{0xFF, 0xFF, 0xAB}))
        << "the built-in erase sets every bit first";
}

TEST_F(DataFlashTest, BusyLastsItsTimeOnTheClockAndIgnoresCommands)
{
    Command(Op(0x84, 0), 0, {0x11});
    Command(Op(0x83, PageAddress(2)));
    now += 17999us;
    EXPECT_EQ(Command({0xD7}, 1), Bytes{0x1C});
    Command(Op(0x84, 0), 0, {0x22});
    EXPECT_EQ(Command(Op(0x03, PageAddress(2)), 1), Bytes{0xFF}) << "array read ignored";
    now += 1us;
    EXPECT_EQ(Command({0xD7}, 1), Bytes{0x9C});
    EXPECT_EQ(Command(Op(0xD1, 0), 1), Bytes{0x11}) << "the buffer write made while busy was lost";
    EXPECT_EQ(flash.Page(2)[0], 0x11);

    Command(Op(0x53, PageAddress(2)));
    now += 199us;
    EXPECT_TRUE(flash.Busy());
    now += 1us;
    EXPECT_FALSE(flash.Busy()) << "a transfer takes 200 us";
}

TEST_F(DataFlashTest, ContinuousReadCrossesPagesAndWrapsAtTheEnd)
{
    flash.LoadPage(0, Bytes{0xA0});
    flash.LoadPage(3, Bytes{0x30, 0x31});
    flash.LoadPage(2047, Bytes(264, 0x7F));
    EXPECT_EQ(Command(Op(0x03, PageAddress(2, 263)), 3), (Bytes{0xFF, 0x30, 0x31}));
    EXPECT_EQ(Command(Op(0x03, PageAddress(2047, 263)), 2), (Bytes{0x7F, 0xA0}));
    EXPECT_EQ(Command(Op(0x03, PageAddress(2048 + 3)), 1), Bytes{0x30})
        << "address bits above the last page are not decoded";
}

TEST_F(DataFlashTest, FaultsLeaveAPageUnprogrammedAndFlipABitOnRead)
{
    flash.FailProgramOfPage(7);
    Command(Op(0x84, 0), 0, {0x00});
    Command(Op(0x83, PageAddress(7)));
    WaitReady();
    EXPECT_EQ(flash.Page(7)[0], 0xFF);

    flash.LoadPage(8, Bytes{0x00, 0x55});
    flash.FlipBitOnRead(8, 1, 0x04);
    EXPECT_EQ(Command(Op(0x03, PageAddress(8)), 2), (Bytes{0x00, 0x51}));
    Command(Op(0x53, PageAddress(8)));
    WaitReady();
    EXPECT_EQ(flash.Buffer(0)[1], 0x51) << "the transfer reads the array too";
    EXPECT_EQ(flash.Page(8)[1], 0x55) << "the cell itself holds its value";
}

TEST_F(DataFlashTest, TracesEachCompletedCommand)
{
    std::vector<std::string> lines;
    flash.SetTrace([&lines](const std::string& line) { lines.push_back(line); });
    Command(Op(0x84, 0x40), 0, {1, 2});
    Command(Op(0x83, PageAddress(1024)));
    Command(Op(0x84, 0), 0, {3});
    EXPECT_EQ(lines, (std::vector<std::string>{"DataFlash 0x84 address 0x000040 data 2",
                                               "DataFlash 0x83 address 0x080000 data 0",
                                               "DataFlash 0x84 address 0x000000 data 1 ignored, busy"}));
}

class BinaryPageFlashTest : public DataFlashTest {
protected:
    BinaryPageFlashTest() : DataFlashTest({.binaryPages = true}) {}
};

TEST_F(BinaryPageFlashTest, AddressesPagesLinearly)
{
    Command(Op(0x84, 0), 0, {0x42});
    Command(Op(0x83, 0x40000));
    WaitReady();
    EXPECT_EQ(flash.Page(1024)[0], 0x42);
    EXPECT_EQ(Command(Op(0x03, 0x80000 + 0x40000), 1), Bytes{0x42})
        << "address bits above the last page are not decoded";
}

}  // namespace
