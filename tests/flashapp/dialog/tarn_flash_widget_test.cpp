/*
 * Checks what the flash widget shows and allows as it starts, detects the flash and opens image
 * files. ShowWidget builds the widget over a simulated board and lets it detect the flash;
 * OpenFile then passes a file through the open prompt. The tests read the result from labels,
 * buttons, the log and the recorded message boxes. Many open a good file first, so that stale
 * labels or buttons left enabled by a later failure would be noticed.
 */
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QScrollBar>
#include <QStackedWidget>

#include "flashapp/tarn_flash_app.h"
#include "tests/flashapp/support/dialog_fixture.h"

namespace {

using pravik::test::BitFileWithBitstream;
using pravik::test::Bytes;
using pravik::test::FlashWidgetTest;
using pravik::test::HexImage;
using pravik::test::PatternBytes;
using Icon = UserPrompts::Icon;

TEST_F(FlashWidgetTest, FirstShowDetectsTheFlashAndFillsItsLabels)
{
    ShowWidget();
    EXPECT_EQ(LabelText("labelSPIFlashSizeValue"), "4 Mbit");
    EXPECT_EQ(LabelText("labelSPIPageSizeValue"), "264 bytes");
    // The label gives the flash address of page 1024 in hex without a prefix: 1024 * 512 =
    // 0x80000.
    EXPECT_EQ(LabelText("labelSPIUserOffsetValue"), "80000");
    EXPECT_EQ(LabelText("labelSPIPageCountValue"), "2048 pages");
    for (const char* label : {"labelBITDesignNameValue", "labelBITPartNameValue", "labelBITDateValue",
                              "labelBITTimeValue", "labelBITLengthValue"}) {
        EXPECT_EQ(LabelText(label), "N/A") << label;
    }
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "");
    EXPECT_TRUE(Find<QGroupBox>("groupBoxSPIFlashInfo")->isEnabled());
    // The dump buttons exist but stay hidden, so tests of the dumps call their slots by name.
    EXPECT_FALSE(Find<QPushButton>("pushButtonFlashToFile")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("pushButtonFlashToFileUsingPages")->isVisible());
    EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_FALSE(ButtonEnabled("pushButtonReadFromFlash"));
    EXPECT_EQ(Log(), "Current I2C clock speed = 50\n");
    EXPECT_EQ(Find<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

TEST_F(FlashWidgetTest, WithoutABoardTheFlashIsUnknownAndItsGroupDisabled)
{
    // The second argument leaves the board out, while the library itself still starts. That is why
    // the log reports the failure and no box appears.
    ShowWidget({}, false);
    EXPECT_EQ(LabelText("labelSPIFlashSizeValue"), "unknown");
    EXPECT_EQ(LabelText("labelSPIPageSizeValue"), "N/A");
    EXPECT_EQ(LabelText("labelSPIUserOffsetValue"), "N/A");
    EXPECT_EQ(LabelText("labelSPIPageCountValue"), "N/A");
    EXPECT_FALSE(Find<QGroupBox>("groupBoxSPIFlashInfo")->isEnabled());
    EXPECT_TRUE(Log().endsWith("supported GPU not found\n")) << Log().toStdString();
    EXPECT_TRUE(prompts.messages.empty()) << "the library started";

    OpenFile("blocks.mcs", Bytes{});
    // Even an image that parses must not enable the actions when there is no flash to write.
    OpenFile("image.bit", BitFileWithBitstream(64, 1));
    EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_FALSE(ButtonEnabled("pushButtonReadFromFlash"));
}

// A library that does not start says why: in a box over the shown dialog and in the log.
TEST(FlashWidgetStart, ALibraryThatDoesNotStartSaysWhy)
{
    for (const auto& [reason, shown] :
         {std::pair{"No valid devices found!", "No valid devices found!"},
          {"", "The library gave no reason."}}) {
        // Declared ahead of the widget and so destroyed after it: the widget uses both fakes for
        // as long as it lives.
        pravik::test::FakePravik noDevice;
        noDevice.initializeError = reason;
        pravik::test::FakePrompts prompts;
        CTarnFlashWidget widget(pravik::test::FakePravik::Imports(), prompts);
        widget.show();
        // The box does not come from within show() but from the event loop, so it can stand over a
        // dialog that is already visible.
        EXPECT_TRUE(prompts.messages.empty()) << "asked once the dialog is shown";
        QApplication::processEvents();
        ASSERT_EQ(prompts.messages.size(), 1u) << reason;
        EXPECT_EQ(prompts.messages[0].icon, Icon::Critical);
        EXPECT_EQ(prompts.messages[0].title, "Pravik initialization failed");
        EXPECT_EQ(prompts.messages[0].text,
                  QString(shown) +
                      "\n\nThe library's log, TOOL.LOG in the working directory, says more.");
        // An empty reason is treated differently in the two places: the box puts a sentence in its
        // stead, the log line drops the colon and ends after "failed".
        EXPECT_EQ(widget.findChild<QTextBrowser*>("textBrowser")->toPlainText(),
                  QString("Pravik initialization failed%1%2\n").arg(*reason ? ": " : "", reason));
        EXPECT_EQ(widget.findChild<QLabel*>("labelSPIFlashSizeValue")->text(), "unknown");
    }
}

TEST_F(FlashWidgetTest, SizeCodeOtherThan4KeepsTheActionsDisabled)
{
    // The size code sits in the second id byte: 0x23 gives 3 where the 4-Mbit flash gives 4. The
    // page size is still shown, and a .BIT header is still read; the actions alone stay off.
    ShowWidget({.id = {0x1F, 0x23, 0x00, 0x00}});
    EXPECT_EQ(LabelText("labelSPIFlashSizeValue"), "unknown");
    EXPECT_EQ(LabelText("labelSPIPageSizeValue"), "264 bytes");
    OpenFile("image.bit", BitFileWithBitstream(64, 1));
    EXPECT_EQ(LabelText("labelBITLengthValue"), "64");
    EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash"));
}

TEST_F(FlashWidgetTest, ShowingAgainDoesNotDetectAgain)
{
    ShowWidget();
    const std::size_t calls = pravik.Calls().size();
    widget->hide();
    widget->show();
    // Detection is started through the event loop after a show, so the events have to run before
    // the calls are counted. Without this line the test would pass even if detection ran again.
    QApplication::processEvents();
    EXPECT_EQ(pravik.Calls().size(), calls);
}

TEST_F(FlashWidgetTest, MainDialogCarriesTheWidget)
{
    // The main dialog builds its own widget, so ShowWidget is not used and the board is attached
    // by hand. This must come before show(), when the flash is detected.
    board = std::make_unique<pravik::test::SimBoard>(pravik);
    board->AttachTo(pravik.Line(device, 8));
    TarnFlashApp dialog(pravik::test::FakePravik::Imports(), prompts);
    EXPECT_EQ(dialog.objectName(), "TarnFlashAppClass");
    EXPECT_EQ(dialog.windowTitle(), "Tarn User Firmware Flash Utilty v0.4");
    EXPECT_EQ(dialog.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)})
        << "icon resource registered";
    auto* holder = dialog.findChild<QWidget*>("widget");
    // The holder is looked up first, so that the check covers the widget's place inside it and not
    // just its presence somewhere in the dialog.
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->findChild<CTarnFlashWidget*>(), nullptr);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.findChild<QLabel*>("labelSPIFlashSizeValue")->text(), "4 Mbit");
}

TEST_F(FlashWidgetTest, OpeningABitFileShowsItsHeaderAndEnablesTheActions)
{
    ShowWidget();
    OpenFile("design.bit", BitFileWithBitstream(600, 2));
    EXPECT_EQ(LabelText("labelBITDesignNameValue"), "top.ncd;UserID=0xFFFFFFFF");
    EXPECT_EQ(LabelText("labelBITPartNameValue"), "7s6ftgb196");
    EXPECT_EQ(LabelText("labelBITDateValue"), "2024/01/31");
    EXPECT_EQ(LabelText("labelBITTimeValue"), "12:34:56");
    // 600 is the bitstream alone. The log line further down counts the whole file, header
    // included, which is why its size is taken from a rebuilt file.
    EXPECT_EQ(LabelText("labelBITLengthValue"), "600");
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "design.bit");
    EXPECT_EQ(Find<QLabel>("labelFullPathNameContent")->toolTip(), "design.bit");
    EXPECT_TRUE(Find<QGroupBox>("groupBoxBITInfo")->isEnabled());
    EXPECT_TRUE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_TRUE(ButtonEnabled("pushButtonReadFromFlash"));
    const std::size_t size = BitFileWithBitstream(600, 2).size();
    EXPECT_TRUE(Log().endsWith(QString("Successfully read %1 bytes from file design.bit.\n").arg(size)));
    ASSERT_FALSE(prompts.fileCaptions.empty());
    EXPECT_EQ(prompts.fileCaptions.back(), "Open SPI Flash image|.|.BIT/.MCS Files (*.bit *.mcs)");
}

TEST_F(FlashWidgetTest, OpeningAnMcsFileSummarisesItsBlocks)
{
    ShowWidget();
    // Fills the header labels first, so that the N/A expected below shows them being cleared by
    // the .MCS file.
    OpenFile("design.bit", BitFileWithBitstream(64, 2));
    const std::string text = HexImage(PatternBytes(40, 3), 0x10000, 16);
    OpenFile("blocks.MCS", Bytes(text.begin(), text.end()));
    // One box for two files: the .BIT file opens without one and the .MCS file brings its summary.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(LastMessage().icon, Icon::Information);
    EXPECT_EQ(LastMessage().title, "Loaded - blocks.MCS");
    // The offset is the flash address, not the one in the file: 0x10000 = 248 * 264 + 64 becomes
    // 248 * 512 + 64 = 0x1f040.
    EXPECT_EQ(LastMessage().text, "Number of data records found = 1\n"
                                  "Number of errors detected while loading the file = 0\n\n"
                                  "Data record 0 - offset = 0x1f040, size = 40\n");
    EXPECT_EQ(LabelText("labelBITDesignNameValue"), "N/A");
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "blocks.MCS");
    EXPECT_TRUE(ButtonEnabled("pushButtonWriteToFlash"));
}

// The kind of image comes from the name's last extension, in either case.
TEST_F(FlashWidgetTest, ExtensionChoosesTheReader)
{
    ShowWidget();
    const std::string text = HexImage(PatternBytes(8, 3), 0, 16);
    for (const char* name : {"a.mcs", "b.MCS", "archive.bit.mcs"}) {
        // Cleared for each name, so that the count below belongs to this file. The summary box is
        // the mark of the .MCS path, its absence that of the .BIT path.
        prompts.messages.clear();
        OpenFile(name, Bytes(text.begin(), text.end()));
        EXPECT_EQ(prompts.messages.size(), 1u) << name << " takes the .MCS path";
    }
    // The name "mcs" has no dot and so no extension, which leads to the .BIT reader; in
    // "d.mcs.bit" the last extension wins.
    for (const char* name : {"c.bit", "mcs", "d.mcs.bit"}) {
        prompts.messages.clear();
        OpenFile(name, BitFileWithBitstream(32, 4));
        EXPECT_TRUE(prompts.messages.empty()) << name;
        EXPECT_EQ(LabelText("labelBITLengthValue"), "32") << name << " takes the .BIT path";
    }
}

TEST_F(FlashWidgetTest, CancelledOpenChangesNothing)
{
    ShowWidget();
    OpenFile("design.bit", BitFileWithBitstream(64, 2));
    // Kept for comparison: a cancelled prompt must not even add a line to the log.
    const QString log = Log();
    // A null name stands for the prompt being cancelled.
    prompts.openNames.push_back(QString());
    Click("pushButtonOpen");
    EXPECT_TRUE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_EQ(LabelText("labelBITLengthValue"), "64");
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "design.bit");
    EXPECT_EQ(Log(), log);
}

TEST_F(FlashWidgetTest, UnreadableFileDisablesTheActions)
{
    ShowWidget();
    OpenFile("design.bit", BitFileWithBitstream(64, 2));
    prompts.openNames.push_back("missing.bit");
    Click("pushButtonOpen");
    EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_FALSE(ButtonEnabled("pushButtonReadFromFlash"));
    EXPECT_FALSE(Find<QGroupBox>("groupBoxBITInfo")->isEnabled());
    EXPECT_EQ(LabelText("labelBITLengthValue"), "N/A");
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "") << "the earlier file is no longer loaded";
    EXPECT_EQ(Find<QLabel>("labelFullPathNameContent")->toolTip(), "");

    // Loads a good image again, so that the .MCS path also has something to lose when its file is
    // missing.
    OpenFile("design.bit", BitFileWithBitstream(64, 2));
    prompts.openNames.push_back("missing.mcs");
    Click("pushButtonOpen");
    EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash")) << "no earlier image stays writable";
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "");
}

TEST_F(FlashWidgetTest, BitFileThatFailsToParseLogsTheReaderAndDisablesTheActions)
{
    ShowWidget();
    OpenFile("design.bit", BitFileWithBitstream(64, 2));
    Bytes broken = BitFileWithBitstream(64, 2);
    // Field 1 takes 2 length bytes and 9 data bytes, so index 11 is the high byte of the length of
    // field 2. It turns 0x0001 into 0x0501 = 1281, the number in the log.
    broken[2 + 9] = 0x05;
    OpenFile("broken.bit", broken);
    EXPECT_TRUE(Log().endsWith("Field 2 length unexpected, expected = 1, got = 1281\n"))
        << Log().toStdString();
    EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "")
        << "nothing names the file no longer loaded";
    EXPECT_EQ(Find<QLabel>("labelFullPathNameContent")->toolTip(), "");
    for (const char* label : {"labelBITDesignNameValue", "labelBITPartNameValue",
                              "labelBITDateValue", "labelBITTimeValue", "labelBITLengthValue"}) {
        EXPECT_EQ(LabelText(label), "N/A") << label;
    }
}

// Without the 4-Mbit flash an .MCS image is not shown by name, nor is the file before it.
TEST_F(FlashWidgetTest, McsLoadWithoutTheFlashNamesNoFile)
{
    // Size code 3 again, so this is not the 4-Mbit flash. A .BIT file is still named in the label,
    // as the next check shows, whereas the .MCS file leaves it empty.
    ShowWidget({.id = {0x1F, 0x23, 0x00, 0x00}});
    OpenFile("design.bit", BitFileWithBitstream(64, 2));
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "design.bit");
    const std::string text = HexImage(PatternBytes(40, 3), 0x10000, 16);
    OpenFile("blocks.mcs", Bytes(text.begin(), text.end()));
    EXPECT_EQ(LabelText("labelFullPathNameContent"), "");
}

// Each file's faults are shown under its own read line, and the view follows the newest line.
TEST_F(FlashWidgetTest, LogShowsEachMcsFilesOwnFaultsAndItsNewestLine)
{
    ShowWidget();
    std::string faulty;
    for (int line = 0; line < 80; ++line) {
        // A record of type 02 with no data and a right checksum, as 02 + FE = 0x100, so the type
        // is the one thing to complain about.
        faulty += ":00000002FE\n";
    }
    OpenFile("faulty.mcs", Bytes(faulty.begin(), faulty.end()));
    EXPECT_EQ(Log().count("Unexpected record type = 0x02\n"), 80);
    auto* bar = Find<QTextBrowser>("textBrowser")->verticalScrollBar();
    // The scroll bar has a range only once the log is taller than its view, which the 80 fault
    // lines are there to ensure. Without it the next check would compare 0 with 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest line is in view";

    const std::string clean = HexImage(PatternBytes(40, 3), 0x10000, 16);
    OpenFile("clean.mcs", Bytes(clean.begin(), clean.end()));
    // The read line comes last, so this file has added no faults of its own below it.
    EXPECT_TRUE(Log().endsWith(
        QString("Successfully read %1 bytes from file clean.mcs.\n").arg(clean.size())))
        << Log().toStdString();
    EXPECT_EQ(Log().count("Unexpected record type"), 80)
        << "the first file's faults are not shown again";
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
