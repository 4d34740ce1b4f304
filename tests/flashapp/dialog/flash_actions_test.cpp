/*
 * Drives the flash widget's write, verify and dump actions against a simulated board, then checks
 * the bytes in the flash, the log and the message boxes. A test opens an image, sets the answers
 * in prompts and calls Click or Invoke, which returns after the action has ended. What must happen
 * during an action is therefore set up before the call: WorkerGate stops the worker at a chosen
 * flash command, and OnceHeld acts on the GUI thread meanwhile. Flash addresses advance by 512 per
 * 264-byte page, so byte b of page p is at p * 512 + b.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "flashapp/flash_progress_dialog.h"
#include "tests/flashapp/support/dialog_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/source_paths.h"

namespace {

using pravik::test::BitFields;
using pravik::test::BitFileWithBitstream;
using pravik::test::BuildBitFile;
using pravik::test::Bytes;
using pravik::test::FlashWidgetTest;
using pravik::test::HexImage;
using pravik::test::PatternBytes;
using Icon = UserPrompts::Icon;

// Start of page 1024 in the flash's own addressing: 1024 * 512 = 0x80000. It is not a byte count,
// since a page holds 264 bytes; 270336 bytes lie before it.
constexpr std::uint32_t kUserOffset = 0x80000;
// Pages 1024 to 2047 hold 270336 bytes. The refusal text quotes this number as the room there is,
// and it is also the size of a whole dump.
constexpr std::size_t kUserArea = 1024 * 264;

// The header and the bitstream of a .BIT file built by BitFileWithBitstream.
Bytes BitstreamOf(const Bytes& file, std::size_t length)
{
    // The bitstream is the tail of the file, so counting back from the end skips the header
    // without knowing its size. The length must not exceed that of the file.
    return Bytes(file.end() - static_cast<std::ptrdiff_t>(length), file.end());
}

// Joins several blocks into one .MCS text. Block n is filled with pattern seed 10 + n, which lets
// a test rebuild the bytes it expects: the third of three blocks is PatternBytes(length, 12).
std::string McsText(std::initializer_list<std::pair<std::uint32_t, std::size_t>> blocks)
{
    std::string text;
    std::uint32_t seed = 10;
    for (const auto& [address, length] : blocks) {
        std::string block = HexImage(PatternBytes(length, seed++), address, 32);
        // Cuts off the last record of each block's text, as an end record between blocks would
        // finish the image early. One end record is added after the last block instead.
        text += block.substr(0, block.rfind(':'));
    }
    return text + ":00000001FF\n";
}

// Holds the worker inside a flash command until the GUI thread has seen it there, so a test
// can act while a worker runs.
class WorkerGate {
public:
    // Must be called before the action starts. The trace keeps a pointer to this gate, so the gate
    // has to live as long as the board may run commands with the trace set.
    void Hold(pravik::test::SimBoard& board, std::string command)
    {
        board.flash.SetTrace([this, command](const std::string& line) {
            seen.push_back(line);
            // The exchange makes the gate hold once: if the same command comes again, the worker
            // passes straight through.
            if (line == command && !reached.exchange(true)) {
                // The deadline ends the wait after 20 seconds even if nobody calls Release, so a
                // test whose steps never run fails on its checks instead of hanging.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!released && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::yield();
                }
            }
        });
    }
    bool Reached() const { return reached; }
    void Release() { released = true; }
    // Flash commands the worker ran; read after it ended.
    std::vector<std::string> seen;

private:
    // Both flags are atomic because they are shared by two threads: the worker sets reached and
    // polls released, the GUI thread does the reverse.
    std::atomic<bool> reached{false};
    std::atomic<bool> released{false};
};

// Runs the steps on the GUI thread, one per timer tick, once the worker is held; then lets the
// worker go on.
void OnceHeld(QObject* owner, WorkerGate& gate, std::vector<std::function<void()>> steps)
{
    auto* timer = new QTimer(owner);
    // The count lives behind a shared pointer because the lambda is not mutable and could not
    // change a copy of its own.
    auto next = std::make_shared<std::size_t>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [&gate, steps, next, timer] {
        if (!gate.Reached()) {
            return;
        }
        // With n steps, ticks 1 to n after the hold each run one step and tick n + 1 releases the
        // worker. Events queued by a step can thus be handled before the next one.
        if (*next < steps.size()) {
            steps[(*next)++]();
            return;
        }
        gate.Release();
        timer->deleteLater();
    });
    // An interval of 0 fires whenever the event loop has nothing else to do. The ticks come while
    // the action's progress dialog runs its loop inside Click, so OnceHeld has to be called before
    // Click.
    timer->start(0);
}

// Returns the first visible dialog below the widget. The result is null if none is visible, and
// also if the first visible one is of another type, so callers check it before use.
FlashProgressDialog* ProgressDialog(QWidget* widget)
{
    for (auto* dialog : widget->findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            return dynamic_cast<FlashProgressDialog*>(dialog);
        }
    }
    return nullptr;
}

// Shows the widget on the default board before each test. A test that needs another flash uses
// FlashWidgetTest and calls ShowWidget itself.
class FlashActionsTest : public FlashWidgetTest {
protected:
    void SetUp() override { ShowWidget(); }
};

TEST_F(FlashActionsTest, WritesTheBitstreamToTheUserAreaAndReadsItBack)
{
    // 700 bytes are two full pages and 172 bytes of a third, so the write crosses page ends and
    // stops inside a page.
    const Bytes file = BitFileWithBitstream(700, 7);
    OpenFile("design.bit", file);
    Click("pushButtonWriteToFlash");
    EXPECT_EQ(prompts.confirmTitles, std::vector<QString>{"Flash bitstream data from .BIT"});
    EXPECT_EQ(board->Contents(kUserOffset, 700), BitstreamOf(file, 700));
    EXPECT_EQ(LastMessage().icon, Icon::Information);
    EXPECT_EQ(LastMessage().title, "Flash bitstream data");
    EXPECT_EQ(LastMessage().text, "Flash operation completed successfully.");
    // An erased byte reads 0xFF. Page 0 still being erased shows that the write stayed out of the
    // lower half.
    EXPECT_EQ(board->Contents(0, 1), Bytes{0xFF});

    Click("pushButtonReadFromFlash");
    EXPECT_EQ(LastMessage().title, "Verify ROM content");
    EXPECT_EQ(LastMessage().text, "ROM content matches bitstream data from .BIT file.");
}

TEST_F(FlashActionsTest, AnsweringNoWritesNothing)
{
    OpenFile("design.bit", BitFileWithBitstream(700, 7));
    prompts.confirmAnswer = false;
    Click("pushButtonWriteToFlash");
    EXPECT_EQ(board->Contents(kUserOffset, 1), Bytes{0xFF});
    // Opening a .BIT file puts up no box, so an empty list means that the refused write reported
    // nothing either.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FlashActionsTest, VerifyNamesTheFirstBadByte)
{
    const Bytes file = BitFileWithBitstream(700, 7);
    OpenFile("design.bit", file);
    Click("pushButtonWriteToFlash");
    // Set after the write, whose own read-back would otherwise meet the flipped bit and fail
    // first.
    board->flash.FlipBitOnRead(1025, 3, 0x10);
    Click("pushButtonReadFromFlash");
    // Page 1025 is the second page of the bitstream, so its byte 3 is byte 264 + 3 = 267, the
    // 0x10b in the log. The value read differs from the expected one by the flipped bit 0x10.
    const std::uint8_t expected = BitstreamOf(file, 700)[267];
    EXPECT_TRUE(Log().contains(
        QString("first error at offset = 0x10b, read = 0x%1, expected = 0x%2\n"
                "Verifying content of flash ROM - Bitstream data verification failed.")
            .arg(expected ^ 0x10, 0, 16)
            .arg(expected, 0, 16)))
        << Log().toStdString();
    EXPECT_EQ(LastMessage().icon, Icon::Warning);
    EXPECT_EQ(LastMessage().text, "Mismatch found in ROM content or errors occurred.");
}

TEST_F(FlashActionsTest, ProgrammingThatDoesNotStickFailsTheReadBack)
{
    // Set before the write this time, so that the write's own comparison finds the fault. Page
    // 1025 starts at bitstream byte 264 = 0x108, the offset logged.
    board->flash.FailProgramOfPage(1025);
    OpenFile("design.bit", BitFileWithBitstream(700, 7));
    Click("pushButtonWriteToFlash");
    EXPECT_TRUE(Log().contains("first error at offset = 0x108,"));
    EXPECT_TRUE(
        Log().endsWith("Flahsing .BIT file - Bitstream data compare failed after flashing.\n"));
    EXPECT_EQ(LastMessage().icon, Icon::Critical);
    EXPECT_EQ(LastMessage().text, "Flash operation failed!");
}

TEST_F(FlashActionsTest, BitFileOverOneMegabyteIsNeitherWrittenNorVerified)
{
    // The bitstream alone is 0x100000 bytes, so with its header the file is longer than that. The
    // Write button is enabled after opening, yet neither click leads to a question or a box.
    OpenFile("huge.bit", BitFileWithBitstream(0x100000, 5));
    EXPECT_TRUE(ButtonEnabled("pushButtonWriteToFlash"));
    Click("pushButtonWriteToFlash");
    Click("pushButtonReadFromFlash");
    EXPECT_TRUE(prompts.confirmTitles.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

// A bitstream longer than the 1024 user pages would wrap onto page 0: it is refused before
// the question, with the bytes it is too long, and nothing reaches the board.
TEST_F(FlashActionsTest, BitstreamLongerThanTheUserAreaIsRefusedBeforeTheQuestion)
{
    OpenFile("long.bit", BitFileWithBitstream(kUserArea + 1, 5));
    // Drops the calls made while the widget was shown and detected the flash, so that the empty
    // list checked below speaks for the click alone.
    pravik.ClearCalls();
    Click("pushButtonWriteToFlash");
    // 270337 is kUserArea + 1. One byte too many also takes the singular wording; the test with
    // 256-byte pages covers the plural.
    const QString text =
        "The bitstream (270337 bytes) does not fit the flash's user area "
        "(270336 bytes): it is 1 byte too long. Nothing was written.";
    EXPECT_TRUE(prompts.confirmTitles.empty());
    EXPECT_EQ(LastMessage().icon, Icon::Critical);
    EXPECT_EQ(LastMessage().title, "Flash bitstream data");
    EXPECT_EQ(LastMessage().text, text);
    EXPECT_TRUE(Log().endsWith(text + "\n")) << Log().toStdString();
    EXPECT_TRUE(pravik.Calls().empty()) << "nothing sent to the board";
    EXPECT_EQ(board->Contents(0, 1), Bytes{0xFF});
    EXPECT_EQ(board->Contents(kUserOffset, 1), Bytes{0xFF});
}

// With 256-byte pages the user area's address is the flash's end: no bitstream fits.
TEST_F(FlashWidgetTest, BinaryPagesLeaveNoRoomForABitstream)
{
    // 2048 pages of 256 bytes end at 2048 * 256 = 0x80000, the very address where the user area
    // would start. That leaves 0 bytes, so all 700 are too many.
    ShowWidget({.binaryPages = true});
    OpenFile("design.bit", BitFileWithBitstream(700, 7));
    Click("pushButtonWriteToFlash");
    EXPECT_TRUE(prompts.confirmTitles.empty());
    EXPECT_EQ(LastMessage().text,
              "The bitstream (700 bytes) does not fit the flash's user area "
              "(0 bytes): it is 700 bytes too long. Nothing was written.");
}

TEST_F(FlashActionsTest, WorkerFailureFailsTheAction)
{
    OpenFile("design.bit", BitFileWithBitstream(700, 7));
    // Armed after detection and opening, so the bridge fails inside the worker that the click
    // starts. The read below gets a count of its own.
    board->bridge.NakStartAfter(60);
    Click("pushButtonWriteToFlash");
    EXPECT_TRUE(Log().endsWith("Error occurred while writing to flash!!!\n"))
        << Log().toStdString();
    EXPECT_EQ(LastMessage().text, "Flash operation failed!");

    board->bridge.NakStartAfter(20);
    Click("pushButtonReadFromFlash");
    EXPECT_TRUE(Log().endsWith("Error occurred while reading from flash!!!\n"))
        << Log().toStdString();
    EXPECT_EQ(LastMessage().text, "Mismatch found in ROM content or errors occurred.");
}

// Blocks start where their 64 KB segments put them, mid-page; the bytes between two blocks
// keep what the flash held.
TEST_F(FlashActionsTest, WritesTheSelectedMcsBlocks)
{
    // A pattern rather than erased bytes: a page that was erased and not restored would show up as
    // 0xFF where the old bytes should be.
    const Bytes before = PatternBytes(264, 99);
    // Pages 240 to 499 take in every page the three blocks touch: 248 and 249, 372, and 496 and
    // 497.
    for (std::uint32_t page = 240; page < 500; ++page) {
        board->flash.LoadPage(page, before);
    }
    // The file counts plain bytes, the flash 512 per page. Offset 0x10000 is 65536 = 248 * 264 +
    // 64, which becomes 248 * 512 + 64 = 0x1F040. In the same way 0x18000 becomes 0x2E860 and
    // 0x20000 becomes 0x3E080.
    const std::string text = McsText({{0x10000, 300}, {0x18000, 100}, {0x20000, 300}});
    OpenFile("blocks.mcs", Bytes(text.begin(), text.end()));
    prompts.runDialog = [this](QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), widget.get()) << "the chooser stands over the dialog";
        EXPECT_TRUE(dialog.isModal());
        const auto boxes = dialog.findChildren<QCheckBox*>();
        EXPECT_EQ(boxes.size(), 3);
        EXPECT_EQ(boxes[1]->text(), "Block 1, Offset = 0x2e860, Length = 100");
        boxes[1]->setChecked(false);
        return true;
    };
    Click("pushButtonWriteToFlash");
    EXPECT_EQ(prompts.confirmTitles, std::vector<QString>{"Flash bitstream data from .MCS"});
    EXPECT_EQ(LastMessage().text, "Flash operation completed successfully.");
    // Seeds 10 and 12 belong to the first and third block; seed 11 went to the block that was
    // unticked.
    EXPECT_EQ(board->Contents(0x1F040, 300), PatternBytes(300, 10));
    EXPECT_EQ(board->Contents(0x3E080, 300), PatternBytes(300, 12));
    // 0x2E860 is byte 96 of page 372, so the old content to expect there is bytes 96 to 195 of the
    // page pattern.
    EXPECT_EQ(board->Contents(0x2E860, 100), Bytes(before.begin() + 96, before.begin() + 196))
        << "the unselected block is not written";
    // The first block starts at byte 64 of page 248, so the 64 bytes ahead of it share a page with
    // new data and must be carried through the write.
    EXPECT_EQ(board->Contents(0x1F000, 64), Bytes(before.begin(), before.begin() + 64))
        << "the bytes before the first block survive";
}

// Blocks read with faults may be short of records: the question says how many faults, and a
// clean file gets the plain question.
TEST_F(FlashActionsTest, ConfirmationOfAnMcsWithFaultsCountsThem)
{
    const std::string whole = McsText({{0x10000, 300}});
    // Without its end record the file counts one error, although its data is complete.
    const std::string truncated = whole.substr(0, whole.rfind(":00000001FF"));
    const QString question =
        "Your Tarn board's FPGA is about to be flashed. Press YES to continue.";
    // The third text puts a record with a wrong checksum in front of the truncated file. Its bytes
    // 04, 01, 02, 03 and 04 add up to 0x0E, which calls for F2, but the record ends in F0. With
    // the absent end record that makes two errors.
    for (const auto& [text, expected] :
         {std::pair{whole, question},
          {truncated,
           "The file had 1 error when it was read: the image may be incomplete.\n\n" + question},
          {":0400000001020304F0\n" + truncated,
           "The file had 2 errors when it was read: the image may be incomplete.\n\n" +
               question}}) {
        OpenFile("blocks.mcs", Bytes(text.begin(), text.end()));
        prompts.confirmAnswer = false;
        Click("pushButtonWriteToFlash");
        ASSERT_FALSE(prompts.confirmTexts.empty());
        EXPECT_EQ(prompts.confirmTexts.back(), expected);
    }
    EXPECT_EQ(board->Contents(0x1F040, 1), Bytes{0xFF}) << "No writes nothing";
}

// An image without bytes to write leaves Write and Verify disabled and says why; its write,
// reached all the same, is refused before the question.
TEST_F(FlashActionsTest, ImageWithoutDataCannotBeWritten)
{
    const QString refused = "Nothing written: no selected block holds data to write.";
    // Three ways to hold no data: an empty file, an end record alone, and an address record that
    // opens a segment without putting a byte in it.
    for (const std::string text : {"", ":00000001FF\n", ":020000040002F8\n:00000001FF\n"}) {
        OpenFile("empty.mcs", Bytes(text.begin(), text.end()));
        EXPECT_FALSE(ButtonEnabled("pushButtonWriteToFlash")) << text;
        EXPECT_FALSE(ButtonEnabled("pushButtonReadFromFlash")) << text;
        EXPECT_TRUE(
            Log().endsWith("The image holds no data: there is nothing to write or verify.\n"))
            << Log().toStdString();
        // A disabled button takes no click, so the slot is called by name to reach the refusal in
        // the write itself.
        Invoke("on_pushButtonWriteToFlash_clicked");
        EXPECT_TRUE(prompts.confirmTitles.empty()) << text;
        EXPECT_EQ(LastMessage().icon, Icon::Critical) << text;
        EXPECT_EQ(LastMessage().title, "Flash bitstream data") << text;
        EXPECT_EQ(LastMessage().text, refused) << text;
        EXPECT_TRUE(Log().endsWith(refused + "\n")) << Log().toStdString();
    }
}

// Choosing no block, or only a block of no bytes, writes nothing and is not reported as done;
// the verification of such a choice compares nothing and matches.
TEST_F(FlashActionsTest, ChoiceWithoutDataIsRefusedBeforeTheQuestion)
{
    // The leading address record is followed at once by the address record of the real block. This
    // yields two blocks: the first with no bytes, the second with 300.
    const std::string text = ":020000040002F8\n" + McsText({{0x10000, 300}});
    OpenFile("blocks.mcs", Bytes(text.begin(), text.end()));
    ASSERT_TRUE(ButtonEnabled("pushButtonWriteToFlash"));
    // The first round ticks nothing. The second ticks the empty block alone, so a block is
    // selected and there is still nothing to write.
    for (const std::vector<bool>& ticks : {std::vector<bool>{false, false}, {true, false}}) {
        prompts.runDialog = [&ticks](QDialog& dialog) {
            const auto boxes = dialog.findChildren<QCheckBox*>();
            EXPECT_EQ(boxes.size(), 2);
            // The lambda returns a value, so it cannot use ASSERT_EQ, which returns without one.
            // The loop is bounded by both sizes to stay in range even if the count of boxes is
            // wrong.
            for (qsizetype index = 0; index < boxes.size() && index < 2; ++index) {
                boxes[index]->setChecked(ticks[static_cast<std::size_t>(index)]);
            }
            return true;
        };
        // Cleared in each round, because the verification at the end of the round before may have
        // talked to the board.
        pravik.ClearCalls();
        Click("pushButtonWriteToFlash");
        EXPECT_TRUE(prompts.confirmTitles.empty());
        EXPECT_EQ(LastMessage().icon, Icon::Critical);
        EXPECT_EQ(LastMessage().text, "Nothing written: no selected block holds data to write.");
        EXPECT_TRUE(pravik.Calls().empty()) << "nothing sent to the board";
        Click("pushButtonReadFromFlash");
        EXPECT_EQ(LastMessage().text, "ROM content matches data from blocks selected.");
    }
    EXPECT_EQ(board->Contents(0x1F040, 1), Bytes{0xFF});
}

TEST_F(FlashActionsTest, RejectedBlockChoiceKeepsTheEarlierSelection)
{
    const std::string text = McsText({{0x10000, 30}, {0x20000, 30}});
    OpenFile("blocks.mcs", Bytes(text.begin(), text.end()));
    // This choice is accepted with block 0 unticked, and it stays in force although the question
    // after it is answered No.
    prompts.runDialog = [](QDialog& dialog) {
        dialog.findChildren<QCheckBox*>()[0]->setChecked(false);
        return true;
    };
    prompts.confirmAnswer = false;
    Click("pushButtonWriteToFlash");
    // Unticks the other box but rejects the dialog. Had the change been kept, both boxes would be
    // clear when the chooser opens for the third time.
    prompts.runDialog = [](QDialog& dialog) {
        dialog.findChildren<QCheckBox*>()[1]->setChecked(false);
        return false;
    };
    Click("pushButtonReadFromFlash");
    EXPECT_TRUE(prompts.messages.size() == 1)
        << "only the load summary: the rejected choice ran nothing";
    std::vector<bool> ticked;
    prompts.runDialog = [&ticked](QDialog& dialog) {
        for (auto* box : dialog.findChildren<QCheckBox*>()) {
            ticked.push_back(box->isChecked());
        }
        return false;
    };
    Click("pushButtonReadFromFlash");
    // Block 0 is still off from the accepted choice, and block 1 is still on because its change
    // was rejected.
    EXPECT_EQ(ticked, (std::vector<bool>{false, true}));
}

TEST_F(FlashActionsTest, CancelDuringTheSecondOfThreeBlocksStopsTheVerification)
{
    const std::string text = McsText({{0x10000, 2000}, {0x20000, 2000}, {0x30000, 2000}});
    OpenFile("blocks.mcs", Bytes(text.begin(), text.end()));
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastMessage().text, "Flash operation completed successfully.");
    WorkerGate gate;
    // Set after the write, so the trace sees the verification alone. The second block's offset
    // 0x20000 is 496 * 264 + 128, so its first page is 496, at 496 * 512 = 0x03E000.
    gate.Hold(*board, "DataFlash 0x53 address 0x03E000 data 0");
    QString caption;
    OnceHeld(widget.get(), gate,
             {[&] {
                  // A failed ASSERT in a step leaves that step and nothing more; the timer goes on
                  // to release the worker, so Click still returns.
                  FlashProgressDialog* dialog = ProgressDialog(widget.get());
                  ASSERT_NE(dialog, nullptr);
                  caption = dialog->windowTitle();
                  ASSERT_NE(dialog->CancelButton(), nullptr);
                  dialog->CancelButton()->click();
              },
              [] {}});
    Click("pushButtonReadFromFlash");
    EXPECT_EQ(caption, "Read and compare (2/3)");
    EXPECT_TRUE(Log().endsWith("Flash read operation cancelled\n")) << Log().toStdString();
    EXPECT_EQ(LastMessage().icon, Icon::Information);
    EXPECT_EQ(LastMessage().title, "Verify bitstream data");
    EXPECT_EQ(LastMessage().text, "Flash read operation cancelled");
    // The third block's offset 0x30000 is 744 * 264 + 192, and page 744 is at 0x05D000. The second
    // block ends on page 504, at 0x03F000, so an address starting with 0x05D can come from the
    // third block alone.
    for (const std::string& line : gate.seen) {
        EXPECT_EQ(line.find("address 0x05D"), std::string::npos) << "third block read: " << line;
    }
}

// Esc in a read's progress dialog is its Cancel button; the log gives each message a line.
TEST_F(FlashActionsTest, EscapeCancelsAReadAsCancelDoes)
{
    OpenFile("design.bit", BitFileWithBitstream(2000, 7));
    Click("pushButtonWriteToFlash");
    ASSERT_EQ(LastMessage().text, "Flash operation completed successfully.");
    WorkerGate gate;
    // 0x080200 is page 1025, the second of the eight pages that 2000 bytes take. The worker is
    // held there, so the key arrives in the middle of the read.
    gate.Hold(*board, "DataFlash 0x53 address 0x080200 data 0");
    bool stayed = false;
    OnceHeld(widget.get(), gate, {[&] {
                 FlashProgressDialog* dialog = ProgressDialog(widget.get());
                 ASSERT_NE(dialog, nullptr);
                 QTest::keyClick(dialog, Qt::Key_Escape);
                 // Taken while the worker is still held: at this point Esc has asked for a stop
                 // that the worker cannot have acted on yet.
                 stayed = dialog->isVisible();
             }});
    Click("pushButtonReadFromFlash");
    EXPECT_TRUE(stayed) << "the dialog stays until the worker stops";
    EXPECT_TRUE(
        Log().endsWith("Read Flash in bitstream using pages aborted\n"
                       "Flash read operation cancelled\n"))
        << Log().toStdString();
    EXPECT_EQ(LastMessage().text, "Flash read operation cancelled");
    // The second page may still be finished after the key, but the third, at 0x080400, must not be
    // started.
    for (const std::string& line : gate.seen) {
        EXPECT_EQ(line.find("address 0x080400"), std::string::npos) << "third page read: " << line;
    }
}

// While a worker runs, its dialog cannot be closed or escaped and no action can be clicked.
TEST_F(FlashActionsTest, ProgressDialogStaysWhileTheWorkerRuns)
{
    OpenFile("design.bit", BitFileWithBitstream(2000, 7));
    WorkerGate gate;
    gate.Hold(*board, "DataFlash 0x83 address 0x080200 data 0");
    bool stayed = false;
    bool locked = false;
    OnceHeld(widget.get(), gate, {[&] {
                 FlashProgressDialog* dialog = ProgressDialog(widget.get());
                 ASSERT_NE(dialog, nullptr);
                 EXPECT_EQ(dialog->CancelButton(), nullptr) << "a write cannot be cancelled";
                 // Tries three ways out of the dialog: closing the window, rejecting it from code
                 // and pressing Esc. The dialog has to withstand each of them while the write is
                 // held.
                 dialog->close();
                 dialog->reject();
                 QTest::keyClick(dialog, Qt::Key_Escape);
                 stayed = dialog->isVisible();
                 locked = !Find<QPushButton>("pushButtonWriteToFlash")->isEnabled() &&
                          !Find<QPushButton>("pushButtonOpen")->isEnabled();
             }});
    Click("pushButtonWriteToFlash");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(locked);
    EXPECT_EQ(LastMessage().text, "Flash operation completed successfully.");
    // The lock ends with the worker: both buttons found disabled during the write are enabled
    // again.
    EXPECT_TRUE(ButtonEnabled("pushButtonWriteToFlash"));
    EXPECT_TRUE(ButtonEnabled("pushButtonOpen"));
}

TEST_F(FlashActionsTest, PagedDumpWritesTheUserHalfOfTheFlash)
{
    const Bytes page = PatternBytes(264, 4);
    // Pages 1024 and 2047 are the first and last of the user half. Finding them at the two ends of
    // the dump shows that it starts and stops at the right pages.
    board->flash.LoadPage(1024, page);
    board->flash.LoadPage(2047, page);
    prompts.saveNames.push_back("dump.raw");
    // The dump buttons are hidden in the widget, so their slots are called by name.
    Invoke("on_pushButtonFlashToFileUsingPages_clicked");
    const Bytes dump = pravik::test::ReadBytes("dump.raw");
    ASSERT_EQ(dump.size(), kUserArea);
    EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 264), page);
    EXPECT_EQ(Bytes(dump.end() - 264, dump.end()), page);
    EXPECT_EQ(LastMessage().title, "");
    EXPECT_TRUE(LastMessage().text.startsWith("Time taken = ")) << LastMessage().text.toStdString();
    EXPECT_EQ(prompts.fileCaptions.back(), "Save Raw SPI Flash image|.|.RAW Files (*.raw)");
}

TEST_F(FlashActionsTest, ContinuousDumpWritesTheSameBytes)
{
    const Bytes page = PatternBytes(264, 4);
    board->flash.LoadPage(1500, page);
    prompts.saveNames.push_back("dump.raw");
    Invoke("on_pushButtonFlashToFile_clicked");
    const Bytes dump = pravik::test::ReadBytes("dump.raw");
    ASSERT_EQ(dump.size(), kUserArea);
    // Page 1500 is number 476 of the user half, so it lies at byte 476 * 264 of the dump: pages
    // follow each other there without the gaps of the flash addresses.
    EXPECT_EQ(Bytes(dump.begin() + 476 * 264, dump.begin() + 477 * 264), page);
    EXPECT_EQ(Find<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    EXPECT_EQ(LabelText("labelFlashProgress"), "Writing flash into the file dump.raw");
}

// A dump whose read fails leaves no file, and an earlier file of that name as it was.
TEST_F(FlashActionsTest, FailedDumpLeavesNoFile)
{
    pravik::test::WriteBytes("old.raw", Bytes{1, 2, 3});
    for (const char* slot :
         {"on_pushButtonFlashToFileUsingPages_clicked", "on_pushButtonFlashToFile_clicked"}) {
        // The fault is armed afresh before each dump, so that each of the four runs meets its own
        // failure.
        board->bridge.NakStartAfter(30);
        prompts.saveNames.push_back("failed.raw");
        Invoke(slot);
        EXPECT_FALSE(std::filesystem::exists("failed.raw")) << slot;
        board->bridge.NakStartAfter(30);
        prompts.saveNames.push_back("old.raw");
        Invoke(slot);
        // The three bytes must survive both slots, so a dump may not truncate or replace an
        // existing file before its read has succeeded.
        EXPECT_EQ(pravik::test::ReadBytes("old.raw"), (Bytes{1, 2, 3})) << slot;
    }
    EXPECT_TRUE(Log().contains("Error while reading a page at address = 0x"));
}

TEST_F(FlashActionsTest, DumpToAFileThatCannotBeOpenedIsLogged)
{
    prompts.saveNames.push_back(QString());
    Invoke("on_pushButtonFlashToFile_clicked");
    // The two spaces in the expected text are where the file name would stand; none was chosen
    // here.
    EXPECT_TRUE(Log().endsWith("Cannot open file  for writing\n")) << Log().toStdString();
}

TEST_F(FlashActionsTest, RealBitstreamsThatFitAreWrittenAndTheOthersRefused)
{
    const std::filesystem::path data = pravik::test::SharedDataDir() / "bit";
    // The test depends on files and a program outside the test binary, and skips itself when
    // either is absent.
    if (!std::filesystem::exists(data) || !pravik::test::HaveProgram("gunzip")) {
        GTEST_SKIP() << "shared bitstreams or gunzip absent";
    }
    for (const auto& [file, fits] :
         {std::pair{"spiOverJtag_xc7s6.bit", true}, {"spiOverJtag_xc3s500evq100.bit", false}}) {
        // Unpacks into the working directory under the name without .gz, which is the name then
        // handed to the open prompt.
        ASSERT_EQ(pravik::test::RunProgram(
                      {"gunzip", "-c", (data / (std::string(file) + ".gz")).string()},
                      std::filesystem::absolute(file)),
                  0);
        prompts.openNames.push_back(file);
        Click("pushButtonOpen");
        Click("pushButtonWriteToFlash");
        if (fits) {
            EXPECT_EQ(LastMessage().text, "Flash operation completed successfully.") << file;
        } else {
            EXPECT_TRUE(LastMessage().text.endsWith("too long. Nothing was written.")) << file;
        }
    }
    // Checked after both files: neither the write that fitted nor the refused one may have touched
    // page 0.
    EXPECT_EQ(board->Contents(0, 1), Bytes{0xFF}) << "nothing wrapped onto page 0";
}

}  // namespace
