#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "flashapp/app/pravik_exports.h"
#include "flashapp/flash_progress_dialog.h"
#include "flashapp/tarn_flash_widget.h"
#include "pravik/platform/sim/state_file.h"
#include "tests/flashapp/road/road_fixture.h"
#include "tests/flashapp/support/dialog_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::BitFileWithBitstream;
using pravik::test::Bytes;
using pravik::test::FakePrompts;
using pravik::test::FlashContents;
using pravik::test::HexImage;
using pravik::test::PatternBytes;

constexpr std::uint32_t kActionsRoadUserOffset = 0x80000;
constexpr std::size_t kUserArea = 1024 * 264;
constexpr std::size_t kBitstreamLength = 3000;

Bytes BitstreamOf(const Bytes& file)
{
    return Bytes(file.end() - static_cast<std::ptrdiff_t>(kBitstreamLength), file.end());
}

// The flash widget over the library's exports on the simulated GPU and board.
class FlashActionsRoadTest : public pravik::test::FlashRoadTest {
protected:
    void SetUp() override
    {
        Install(false, BoardOptions());
        widget = std::make_unique<CTarnFlashWidget>(PravikExports(), prompts, nullptr, SimMilliseconds);
        widget->show();
        QApplication::processEvents();
    }

    // The options of the board's entry in the machine file.
    virtual nlohmann::json BoardOptions() const { return nlohmann::json::object(); }

    void Open(const std::string& name, const Bytes& bytes)
    {
        pravik::test::WriteBytes(name, bytes);
        prompts.openNames.push_back(QString::fromStdString(name));
        Click("pushButtonOpen");
    }
    void Click(const char* button) { widget->findChild<QPushButton*>(button)->click(); }
    QString Log() const { return widget->findChild<QTextBrowser*>("textBrowser")->toPlainText(); }
    QString LastText() const
    {
        return prompts.messages.empty() ? "<none>" : prompts.messages.back().text;
    }
    Bytes Flash(std::uint32_t address, std::size_t count) const
    {
        return FlashContents(Board().Flash(), address, count);
    }

    FakePrompts prompts;
    std::unique_ptr<CTarnFlashWidget> widget;
};

TEST_F(FlashActionsRoadTest, BitstreamIsWrittenVerifiedAndACorruptPageNamed)
{
    const Bytes file = BitFileWithBitstream(kBitstreamLength, 5);
    Open("design.bit", file);
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastText(), "Flash operation completed successfully.") << Log().toStdString();
    EXPECT_EQ(Flash(kActionsRoadUserOffset, kBitstreamLength), BitstreamOf(file));

    Click("pushButtonReadFromFlash");
    EXPECT_EQ(LastText(), "ROM content matches bitstream data from .BIT file.");

    // Byte 5 of the image's third page goes bad in the array itself.
    const auto page = Board().Flash().Page(1026);
    Bytes damaged(page.begin(), page.end());
    damaged[5] ^= 0x40;
    Board().Flash().LoadPage(1026, damaged);
    Click("pushButtonReadFromFlash");
    const std::uint8_t expected = BitstreamOf(file)[2 * 264 + 5];
    const QString firstError = "first error at offset = 0x215, read = 0x%1, expected = 0x%2\n";
    EXPECT_TRUE(Log().contains(firstError.arg(expected ^ 0x40, 0, 16).arg(expected, 0, 16)))
        << Log().toStdString();
    EXPECT_EQ(LastText(), "Mismatch found in ROM content or errors occurred.");
}

// Blocks 0 and 2 of three are chosen: they are written and verified, block 1's bytes stay erased.
TEST_F(FlashActionsRoadTest, ChosenMcsBlocksAreWrittenAndVerified)
{
    std::string text;
    std::uint32_t seed = 20;
    for (const std::uint32_t address : {0x10000u, 0x18000u, 0x20000u}) {
        const std::string block = HexImage(PatternBytes(400, seed++), address, 32);
        text += block.substr(0, block.rfind(':'));
    }
    text += ":00000001FF\n";
    prompts.runDialog = [](QDialog& dialog) {
        const auto boxes = dialog.findChildren<QCheckBox*>();
        EXPECT_EQ(boxes.size(), 3);
        if (boxes.size() == 3) {
            boxes[1]->setChecked(false);
        }
        return true;
    };
    Open("blocks.mcs", Bytes(text.begin(), text.end()));
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastText(), "Flash operation completed successfully.") << Log().toStdString();
    EXPECT_EQ(Flash(0x1F040, 400), PatternBytes(400, 20));
    EXPECT_EQ(Flash(0x2E860, 400), Bytes(400, 0xFF));
    EXPECT_EQ(Flash(0x3E080, 400), PatternBytes(400, 22));

    Click("pushButtonReadFromFlash");
    EXPECT_EQ(LastText(), "ROM content matches data from blocks selected.") << Log().toStdString();
}

// The third block's last bytes would pass the flash's last page: the image is refused before its
// first block is written, and the flash stays as it was.
TEST_F(FlashActionsRoadTest, McsWhoseLastBlockPassesTheEndChangesNothing)
{
    std::string text;
    std::uint32_t seed = 30;
    for (const std::uint32_t address : {0x10000u, 0x20000u, 0x83F00u}) {
        const std::string block = HexImage(PatternBytes(400, seed++), address, 32);
        text += block.substr(0, block.rfind(':'));
    }
    text += ":00000001FF\n";
    constexpr std::size_t kWholeFlash = 2048 * 264;
    const Bytes before = Flash(0, kWholeFlash);
    Open("blocks.mcs", Bytes(text.begin(), text.end()));
    Click("pushButtonWriteToFlash");
    const QString reason =
        "Flash range at address = 0xffe08, length = 400 passes the end of the flash\n"
        "Nothing written: every selected block must lie inside the flash";
    EXPECT_EQ(LastText(), reason) << "the box gives the reason";
    EXPECT_TRUE(prompts.confirmTitles.empty()) << "a refused image is not offered for writing";
    EXPECT_TRUE(Log().endsWith("\n" + reason + "\n")) << Log().toStdString();
    EXPECT_TRUE(Flash(0, kWholeFlash) == before) << "the flash is unchanged";
}

// The README's srec_cat command: an image whose .MCS addresses start at 0x42000 lands at flash
// address 0x80000, the first page of the user area.
TEST_F(FlashActionsRoadTest, SrecCatImageAt0x42000LandsInTheUserArea)
{
    if (!pravik::test::HaveProgram("srec_cat")) {
        GTEST_SKIP() << "srec_cat is not installed";
    }
    const Bytes image = PatternBytes(70000, 12);
    pravik::test::WriteBytes("image.bin", image);
    ASSERT_EQ(pravik::test::RunProgram({"srec_cat", "image.bin", "-binary", "-offset", "0x42000",
                                        "-o", "image.mcs", "-Intel"}),
              0);
    prompts.openNames.push_back("image.mcs");
    Click("pushButtonOpen");
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastText(), "Flash operation completed successfully.") << Log().toStdString();
    EXPECT_EQ(Flash(kActionsRoadUserOffset, image.size()), image);
    EXPECT_EQ(Flash(kActionsRoadUserOffset - 512, 264), Bytes(264, 0xFF))
        << "the page before stays erased";
}

// The dump holds the user half of the flash in page order: the image, then erased bytes.
TEST_F(FlashActionsRoadTest, DumpToRawHoldsTheWrittenImage)
{
    const Bytes file = BitFileWithBitstream(kBitstreamLength, 8);
    Open("design.bit", file);
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastText(), "Flash operation completed successfully.") << Log().toStdString();
    prompts.saveNames.push_back("dump.raw");
    QMetaObject::invokeMethod(widget.get(), "on_pushButtonFlashToFile_clicked");
    const Bytes dump = pravik::test::ReadBytes("dump.raw");
    ASSERT_EQ(dump.size(), kUserArea);
    EXPECT_EQ(Bytes(dump.begin(), dump.begin() + kBitstreamLength), BitstreamOf(file));
    EXPECT_EQ(Bytes(dump.begin() + kBitstreamLength, dump.end()),
              Bytes(kUserArea - kBitstreamLength, 0xFF));
}

// The verification is cancelled while its worker reads the image's second page.
TEST_F(FlashActionsRoadTest, CancelledVerifyStopsAtTheNextPage)
{
    Open("design.bit", BitFileWithBitstream(kBitstreamLength, 5));
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastText(), "Flash operation completed successfully.") << Log().toStdString();

    std::atomic<bool> held{false};
    std::atomic<bool> cancelled{false};
    std::vector<std::string> commands;
    Board().Flash().SetTrace([&](const std::string& line) {
        commands.push_back(line);
        if (line.starts_with("DataFlash 0x53 address 0x080200") && !held.exchange(true)) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!cancelled && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        }
    });
    QTimer timer;
    // The click reaches the driver's abort flag at once; only then does the held worker go on.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (!held || cancelled) {
            return;
        }
        for (auto* dialog : widget->findChildren<FlashProgressDialog*>()) {
            if (dialog->isVisible() && dialog->CancelButton() != nullptr) {
                dialog->CancelButton()->click();
                cancelled = true;
            }
        }
    });
    timer.start(0);
    Click("pushButtonReadFromFlash");
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(Log().endsWith("Flash read operation cancelled\n")) << Log().toStdString();
    EXPECT_EQ(LastText(), "Flash read operation cancelled");
    for (const std::string& line : commands) {
        EXPECT_EQ(line.find("address 0x080400"), std::string::npos) << "third page read: " << line;
    }
}

struct KnobCase {
    const char* name;
    const char* options;
    const char* logText;
};

void PrintTo(const KnobCase& knob, std::ostream* out)
{
    *out << knob.name;
}

// Each fault knob of the machine file's board makes the program's write fail the way the
// hardware fault would.
class BoardKnobRoadTest : public FlashActionsRoadTest,
                          public testing::WithParamInterface<KnobCase> {
protected:
    nlohmann::json BoardOptions() const override
    {
        return nlohmann::json::parse(GetParam().options);
    }
};

TEST_P(BoardKnobRoadTest, WriteFailsAndTheLogSaysWhy)
{
    Open("design.bit", BitFileWithBitstream(kBitstreamLength, 5));
    Click("pushButtonWriteToFlash");
    EXPECT_EQ(LastText(), "Flash operation failed!") << Log().toStdString();
    EXPECT_TRUE(Log().contains(GetParam().logText)) << Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Knobs, BoardKnobRoadTest,
    testing::Values(KnobCase{"NakOnAStart", R"({"nak_start_after": 500})",
                             "Error occurred while writing to flash!!!\n"},
                    KnobCase{"StatusReadFails", R"({"fail_status_reads": {"skip": 1, "count": 1}})",
                             "SPIPollReady(), error reading SPI status register"},
                    KnobCase{"NeverReady", R"({"never_ready": true})",
                             "SPIPollReady(), timeout occurred"},
                    KnobCase{"PageDoesNotProgram", R"({"fail_program_pages": [1025]})",
                             "first error at offset = 0x108, "},
                    KnobCase{"BitFlipOnRead",
                             R"({"flip_on_read": [{"page": 1026, "byte": 5, "mask": "0x40"}]})",
                             "first error at offset = 0x215, "}),
    [](const testing::TestParamInfo<KnobCase>& test) { return std::string(test.param.name); });

class UnknownDensityRoadTest : public FlashActionsRoadTest {
protected:
    nlohmann::json BoardOptions() const override { return {{"density_code", 5}}; }
};

TEST_F(UnknownDensityRoadTest, FlashIsNotAcceptedAndNothingCanBeWritten)
{
    EXPECT_TRUE(
        Log().contains("SPI flash device returned unexpected status, ISF mem size code = 0x5\n"))
        << Log().toStdString();
    EXPECT_EQ(widget->findChild<QLabel*>("labelSPIFlashSizeValue")->text(), "unknown");
    Open("design.bit", BitFileWithBitstream(kBitstreamLength, 5));
    EXPECT_FALSE(widget->findChild<QPushButton*>("pushButtonWriteToFlash")->isEnabled());
}

constexpr std::size_t kStateHeader = pravik::sim::StateFile::kHeaderSize;
constexpr std::size_t kWholeFlash = 2048 * 264;

// The board's flash keeps its content in a state file of the working directory.
class StatefulBoardRoadTest : public FlashActionsRoadTest {
protected:
    nlohmann::json BoardOptions() const override { return {{"state", "board.state"}}; }
};

TEST_F(StatefulBoardRoadTest, WrittenImageIsInTheStateFile)
{
    const Bytes file = BitFileWithBitstream(kBitstreamLength, 6);
    Open("design.bit", file);
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastText(), "Flash operation completed successfully.") << Log().toStdString();
    const Bytes state = pravik::test::ReadBytes("board.state");
    ASSERT_EQ(state.size(), kStateHeader + kWholeFlash) << pravik::test::ReadFile("TOOL.LOG");
    const auto image = state.begin() + kStateHeader + 1024 * 264;
    EXPECT_EQ(Bytes(image, image + kBitstreamLength), BitstreamOf(file));
}

// A state file that an earlier run left with the image: this run's verification finds it.
class EarlierRunRoadTest : public StatefulBoardRoadTest {
protected:
    void SetUp() override
    {
        Bytes flash(kWholeFlash, 0xFF);
        const Bytes bitstream = BitstreamOf(BitFileWithBitstream(kBitstreamLength, 7));
        std::copy(bitstream.begin(), bitstream.end(), flash.begin() + 1024 * 264);
        pravik::test::WriteBytes("board.state",
                                 pravik::sim::StateFile::Encode("sync_board", flash));
        StatefulBoardRoadTest::SetUp();
    }
};

TEST_F(EarlierRunRoadTest, VerifyFindsTheImageWrittenBefore)
{
    Open("design.bit", BitFileWithBitstream(kBitstreamLength, 7));
    Click("pushButtonReadFromFlash");
    EXPECT_EQ(LastText(), "ROM content matches bitstream data from .BIT file.")
        << Log().toStdString();
}

}  // namespace
