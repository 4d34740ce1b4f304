// Flash, verify and dump actions of the flash widget, and the worker runners.
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "flashapp/core/image_compare.h"
#include "flashapp/core/mcs_file.h"
#include "flashapp/core/pellow_flash.h"
#include "flashapp/core/xilinx_bit_file.h"
#include "flashapp/flash_progress_dialog.h"
#include "flashapp/flash_read_thread.h"
#include "flashapp/flash_write_thread.h"
#include "flashapp/tarn_flash_widget.h"
#include "ui_tarn_flash_widget.h"
#include "flashapp/user_prompts.h"

namespace {

using Icon = UserPrompts::Icon;

// The limit is inclusive: BitstreamReady accepts a file image of exactly 1,048,576 bytes and
// refuses one byte more. It is compared with the size of the whole file, not with the bitstream
// inside it.
constexpr std::uint32_t kLargestBitImage = 0x100000;
// The two read modes differ in what the user sees: RunReadThread offers a Cancel button for
// kPlainRead and none for kReadBack, the check that follows a write.
constexpr int kPlainRead = 0;
constexpr int kReadBack = 1;
// Upper bound in milliseconds for one event pass in RunWorker. A larger value delays the
// forwarding of a cancel and the update of the percentage when many events are queued.
constexpr int kEventSliceMs = 100;

constexpr const char* kConfirmText =
    "Your Tarn board's FPGA is about to be flashed. Press YES to continue.";
constexpr const char* kFlashTitle = "Flash bitstream data";
constexpr const char* kFlashDone = "Flash operation completed successfully.";
constexpr const char* kFlashFailed = "Flash operation failed!";
constexpr const char* kMismatch = "Mismatch found in ROM content or errors occurred.";
constexpr const char* kReadCancelled = "Flash read operation cancelled";

// Picks the singular for exactly one, so 1 gives "1 byte" while 0 and 2 give "0 bytes" and "2
// bytes".
QString ByteCount(std::uint32_t count)
{
    return QString(count == 1 ? "%1 byte" : "%1 bytes").arg(count);
}

// While a worker runs, the open and the flash controls take no clicks, so no second worker can
// start on the same flash.
class ControlsLock {
public:
    // Disabling a parent widget in Qt disables its children too, so two calls cover the controls
    // inside both groups. Both pointers are borrowed and must outlive the lock.
    ControlsLock(QWidget* openControls, QWidget* flashControls)
        : open(openControls), controls(flashControls)
    {
        open->setEnabled(false);
        controls->setEnabled(false);
    }
    // Runs on every way out of RunWorker, an exception included. A child button that was disabled
    // by its own setEnabled(false) stays disabled when its group is enabled again, so the state
    // set by SetActionButtonsEnabled survives a run.
    ~ControlsLock()
    {
        open->setEnabled(true);
        controls->setEnabled(true);
    }
    // A copy would enable the groups when it was destroyed, while the first lock still stood for a
    // running worker.
    ControlsLock(const ControlsLock&) = delete;
    ControlsLock& operator=(const ControlsLock&) = delete;

private:
    QWidget* open;
    QWidget* controls;
};

}  // namespace

void CTarnFlashWidget::on_pushButtonWriteToFlash_clicked()
{
    if (imageIsMcs) {
        FlashBlocks();
        return;
    }
    // The order matters: BitstreamReady guards the use of the parsed bitstream in
    // BitstreamFitsUserArea, and the question comes last. Any false operand ends the action before
    // the flash is touched.
    if (!BitstreamReady() || !BitstreamFitsUserArea() ||
        !prompts.Confirm(this, "Flash bitstream data from .BIT", kConfirmText)) {
        return;
    }
    if (WriteAndVerify("Flahsing .BIT file", bitFile->GetBitstream(), flash->GetUserOffset(),
                       bitFile->GetBitstreamLength())) {
        prompts.Message(this, Icon::Information, kFlashTitle, kFlashDone);
    } else {
        prompts.Message(this, Icon::Critical, kFlashTitle, kFlashFailed);
    }
}

void CTarnFlashWidget::on_pushButtonReadFromFlash_clicked()
{
    // RunReadThread clears the flag too, but only once a read starts. Clearing it here keeps a
    // cancel from an earlier action from being reported by ShowVerifyResult when this one ends
    // before its first read.
    cancelRequested = false;
    if (imageIsMcs) {
        VerifyBlocks();
        return;
    }
    if (!BitstreamReady()) {
        return;
    }
    ShowVerifyResult("Verify ROM content", "ROM content matches bitstream data from .BIT file.",
                     Verify("Verifying content of flash ROM", bitFile->GetBitstream(),
                            flash->GetUserOffset(), bitFile->GetBitstreamLength()));
}

// A verification the user cancelled says so; only one that ran to its end can find a mismatch.
void CTarnFlashWidget::ShowVerifyResult(const QString& title, const QString& matchText,
                                        bool matched)
{
    if (matched) {
        prompts.Message(this, Icon::Information, title, matchText);
    } else if (cancelRequested) {
        prompts.Message(this, Icon::Information, title, kReadCancelled);
    } else {
        prompts.Message(this, Icon::Warning, title, kMismatch);
    }
}

// Needs all three: a buffer, a file size within the limit and a .BIT file that was parsed. The
// callers rely on it before they take the bitstream's pointer and length from bitFile.
bool CTarnFlashWidget::BitstreamReady() const
{
    return imageBuffer != nullptr && imageSize <= kLargestBitImage && bitstreamLoaded != 0;
}

// Refused before the question, so the user is never asked to write what cannot be written.
bool CTarnFlashWidget::BitstreamFitsUserArea()
{
    // Room is counted from the user offset to the end of the flash, so the bytes in front of that
    // offset do not count as space. With room for 262144 bytes, a bitstream of 300000 is refused
    // as 37856 bytes too long. The unsigned subtraction in the message cannot wrap, since it is
    // reached only when length is greater than room.
    const std::uint32_t room = flash->BytesFrom(flash->GetUserOffset());
    const std::uint32_t length = bitFile->GetBitstreamLength();
    if (length <= room) {
        return true;
    }
    const QString text = QString(
                             "The bitstream (%1) does not fit the flash's user area (%2): it is "
                             "%3 too long. Nothing was written.")
                             .arg(ByteCount(length), ByteCount(room), ByteCount(length - room));
    return RefuseWrite(text);
}

// Builds a dialog with one check box per block, preset from the current selection. The selection
// is written back only when the dialog was accepted, so Cancel returns false and leaves the
// earlier choice in place. The dialog lives on the stack and owns its child widgets, which are
// deleted when the method returns.
bool CTarnFlashWidget::SelectBlocks(const QString& caption)
{
    QDialog dialog(this);
    dialog.setWindowTitle("Select data blocks");
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(new QLabel(caption, &dialog));
    layout->addLayout(captionRow);
    auto* grid = new QGridLayout();
    std::vector<QCheckBox*> boxes;
    const auto& blocks = mcsFile->GetBlocks();
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        // The offset is the translated flash address in hexadecimal and the length is decimal: a
        // block of 16 bytes at flash address 0x40000 reads "Block 0, Offset = 0x40000, Length =
        // 16" if it is first in the list.
        const QString text = QString("Block %1, Offset = 0x%2, Length = %3")
                                 .arg(index)
                                 .arg(flash->ToFlashAddress(blocks[index].GetStartAddress()), 0, 16)
                                 .arg(blocks[index].GetLength());
        auto* box = new QCheckBox(text, &dialog);
        box->setChecked(blocks[index].IsSelected());
        grid->addWidget(box, static_cast<int>(index), 0);
        // Boxes are stored in block order, so a box's index is also the index of its block when
        // the choice is copied back below.
        boxes.push_back(box);
    }
    layout->addLayout(grid);
    auto* buttonRow = new QHBoxLayout();
    auto* ok = new QPushButton("OK", &dialog);
    auto* cancel = new QPushButton("Cancel", &dialog);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);
    layout->addLayout(buttonRow);
    if (!prompts.Run(dialog)) {
        return false;
    }
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        mcsFile->GetBlock(index).SetSelected(boxes[index]->isChecked());
    }
    return true;
}

// Every selected block is checked against the flash before the first one is written, so a
// refused image leaves the flash as it was.
void CTarnFlashWidget::FlashBlocks()
{
    // SelectBlocks must come first, because the two checks after it read the selection it stores.
    // The checks report their own refusal through RefuseWrite, so a plain return is enough here.
    if (!SelectBlocks("Please select data blocks to Flash") || !SelectionHasData() ||
        !SelectedBlocksFitFlash()) {
        return;
    }
    if (!prompts.Confirm(this, "Flash bitstream data from .MCS", McsConfirmText())) {
        return;
    }
    if (RunOnSelectedBlocks("Flashing ROM block (%1/%2)", &CTarnFlashWidget::WriteAndVerify)) {
        prompts.Message(this, Icon::Information, kFlashTitle, kFlashDone);
    } else {
        prompts.Message(this, Icon::Critical, kFlashTitle, kFlashFailed);
    }
}

// Unselected blocks and blocks without bytes are passed over. The loop goes on after a misfit
// instead of returning, so the range check is made for every other block before the refusal text
// is put together.
bool CTarnFlashWidget::SelectedBlocksFitFlash()
{
    bool fit = true;
    for (const auto& block : mcsFile->GetBlocks()) {
        if (block.IsSelected() && block.GetLength() != 0 &&
            !flash->RangeFitsFlash(flash->ToFlashAddress(block.GetStartAddress()),
                                   block.GetLength())) {
            fit = false;
        }
    }
    if (fit) {
        return true;
    }
    // The text is copied before the log is cleared. Clearing it keeps the ranges reported here
    // from staying in the driver's log, where a later transfer would find them.
    const QString ranges = QString::fromStdString(flash->GetLog());
    flash->ClearLog();
    return RefuseWrite(ranges + "Nothing written: every selected block must lie inside the flash");
}

// A choice of no block, or of blocks without bytes, would write nothing: it is not a write.
bool CTarnFlashWidget::SelectionHasData()
{
    return McsHasData(true) ||
           RefuseWrite("Nothing written: no selected block holds data to write.");
}

// An image whose file had faults may lack records: the question says so before the usual text.
QString CTarnFlashWidget::McsConfirmText() const
{
    // With one error the question starts "The file had 1 error when it was read", with three "The
    // file had 3 errors". The write is still allowed; the user decides.
    const std::int32_t errors = mcsFile->GetErrorCount();
    if (errors == 0) {
        return kConfirmText;
    }
    return QString("The file had %1 %2 when it was read: the image may be incomplete.\n\n%3")
        .arg(errors)
        .arg(errors == 1 ? "error" : "errors")
        .arg(kConfirmText);
}

void CTarnFlashWidget::VerifyBlocks()
{
    if (!SelectBlocks("Please select data blocks to Compare")) {
        return;
    }
    ShowVerifyResult("Verify bitstream data", "ROM content matches data from blocks selected.",
                     RunOnSelectedBlocks("Read and compare (%1/%2)", &CTarnFlashWidget::Verify));
}

// Runs the action on each selected block in list order and stops at the first failure.
bool CTarnFlashWidget::RunOnSelectedBlocks(const char* captionFormat, BlockAction action)
{
    const auto& blocks = mcsFile->GetBlocks();
    int selected = 0;
    for (const auto& block : blocks) {
        selected += block.IsSelected() ? 1 : 0;
    }
    int number = 0;
    for (const auto& block : blocks) {
        if (!block.IsSelected()) {
            continue;
        }
        const QString caption = QString(captionFormat).arg(++number).arg(selected);
        if (!(this->*action)(caption, block.GetData(),
                             flash->ToFlashAddress(block.GetStartAddress()), block.GetLength())) {
            return false;
        }
    }
    return true;
}

// Writes the range, then reads the same range back and compares it, so true means that the flash
// returned the source bytes. The source must stay valid until the call ends. Exceptions become a
// log line and false, so the callers have a single failure path.
bool CTarnFlashWidget::WriteAndVerify(const QString& caption, const std::uint8_t* source,
                                      std::uint32_t address, std::uint32_t count)
{
    try {
        if (!RunWriteThread(caption, source, address, count)) {
            return ReportFailure("Error occurred while writing to flash!!!\n");
        }
        return ReadAndCompare(caption, source, address, count, kReadBack,
                              QString("%1 - Bitstream data compare failed after flashing.\n").arg(caption));
    } catch (...) {
        return ReportFailure("Unknown exception occurred while trying to write to SPI flash\n");
    }
}

bool CTarnFlashWidget::Verify(const QString& caption, const std::uint8_t* expected,
                              std::uint32_t address, std::uint32_t count)
{
    try {
        return ReadAndCompare(caption, expected, address, count, kPlainRead,
                              QString("%1 - Bitstream data verification failed.").arg(caption));
    } catch (...) {
        return ReportFailure("Unknown exception occurred while trying to read SPI flash\n");
    }
}

// Reads the range into a zeroed buffer and compares it with what is expected there.
bool CTarnFlashWidget::ReadAndCompare(const QString& caption, const std::uint8_t* expected,
                                      std::uint32_t address, std::uint32_t count, int mode,
                                      const QString& mismatchLine)
{
    // The buffer holds the whole range and belongs to this call. The worker fills it from another
    // thread, which works because RunReadThread returns only after RunWorker has waited for that
    // thread to end.
    std::vector<std::uint8_t> read(count, 0);
    if (!RunReadThread(caption, read.data(), address, count, mode)) {
        // A read that failed or was cancelled is reported here and never compared, since a partly
        // filled buffer would show up as a false mismatch.
        return ReportFailure(ReadFailureLine());
    }
    if (!ReadBackMatches(read.data(), expected, count)) {
        return ReportFailure(mismatchLine);
    }
    return true;
}

// The constant false lets a caller log and fail in one return statement.
bool CTarnFlashWidget::ReportFailure(const QString& line)
{
    AppendLog(line);
    RefreshLog();
    return false;
}

bool CTarnFlashWidget::RefuseWrite(const QString& reason)
{
    ReportFailure(reason);
    prompts.Message(this, Icon::Critical, kFlashTitle, reason);
    return false;
}

bool CTarnFlashWidget::ReadBackMatches(const std::uint8_t* read, const std::uint8_t* expected,
                                       std::uint32_t count)
{
    // An empty result means that the ranges are equal. Otherwise the first difference is logged in
    // hexadecimal: offset 256, read 255 and expected 18 appear as 0x100, 0xff and 0x12. The caller
    // adds its own line after this one.
    const auto mismatch = FindImageMismatch(read, expected, count);
    if (!mismatch) {
        return true;
    }
    AppendLog(QString("first error at offset = 0x%1, read = 0x%2, expected = 0x%3\n")
                  .arg(mismatch->offset, 0, 16)
                  .arg(mismatch->read, 0, 16)
                  .arg(mismatch->expected, 0, 16));
    RefreshLog();
    return false;
}

QString CTarnFlashWidget::ReadFailureLine() const
{
    return cancelRequested ? "Flash read operation cancelled\n"
                           : "Error occurred while reading from flash!!!\n";
}

// True when the read ran to its end: not cancelled, and the worker itself succeeded.
bool CTarnFlashWidget::RunReadThread(const QString& caption, std::uint8_t* destination,
                                     std::uint32_t address, std::uint32_t count, int mode)
{
    const bool withCancel = mode == kPlainRead;
    FlashProgressDialog dialog(this, caption,
                               withCancel ? tr("Reading bitstream data from device")
                                          : tr("Reading back flashed bitstream data for verification"),
                               withCancel ? tr("Cancel") : QString());
    percent = 0;
    CFlashReadThread worker(this, flash.get(), &percent, destination, address, count);
    // Cleared before each run, as RunWorker would otherwise pass an old cancel straight on as an
    // abort. After a cancelled read the flag stays set, and ReadFailureLine and ShowVerifyResult
    // use it to tell a cancel from an error.
    cancelRequested = false;
    if (dialog.CancelButton() != nullptr) {
        connect(dialog.CancelButton(), &QPushButton::clicked, this, &CTarnFlashWidget::op_cancelled);
    }
    const bool succeeded = RunWorker(worker, dialog);
    // A cancel that arrives just as the worker finishes still counts as cancelled, even if the
    // worker succeeded.
    return succeeded && !cancelRequested;
}

// The dialog gets an empty cancel text and no button is connected to op_cancelled, so this run
// offers the user no way to stop a write halfway.
bool CTarnFlashWidget::RunWriteThread(const QString& caption, const std::uint8_t* source,
                                      std::uint32_t address, std::uint32_t count)
{
    FlashProgressDialog dialog(
        this, caption,
        QString("Flashing bitstream to device at offset = 0x%1, length (bytes) = %2")
            .arg(address, 0, 16)
            .arg(count),
        QString());
    percent = 0;
    CFlashWriteThread worker(this, flash.get(), &percent, source, address, count);
    cancelRequested = false;
    return RunWorker(worker, dialog);
}

// Starts the worker, then loops on this thread until it ends, passing a cancel to the driver and
// the worker's percentage to the dialog. The worker, the dialog and the caller's buffer must
// outlive the call; both runners keep the first two on their stack.
bool CTarnFlashWidget::RunWorker(CFlashThread& worker, FlashProgressDialog& dialog)
{
    const ControlsLock lock(ui->groupBoxOpenFile, ui->groupBox);
    worker.start();
    dialog.setModal(true);
    dialog.show();
    while (worker.isRunning()) {
        if (cancelRequested) {
            flash->RequestAbort();
        }
        // Handles pending events until none are left or 100 ms have passed. This is where a click
        // on Cancel reaches op_cancelled, and why the lock above is needed: clicks on the widget's
        // other controls would be delivered here too.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
        // Relaxed order is enough because the percentage is only displayed and no other data is
        // read on the strength of it.
        dialog.SetPercent(percent.load(std::memory_order_relaxed));
    }
    // The thread must have ended before its result is read and before the caller destroys the
    // worker object.
    worker.wait();
    dialog.hide();
    AppendFlashLog();
    return worker.Succeeded();
}

std::uint32_t CTarnFlashWidget::DumpSize() const
{
    // Half of the whole flash in bytes: 2048 pages of 256 bytes would be 524288 bytes, giving a
    // dump of 262144.
    return flash->GetPageCount() * flash->GetPageSize() / 2;
}

// The user half of the flash goes to the chosen file whole or not at all: a failed read leaves
// no file behind, and an earlier file of that name as it was.
void CTarnFlashWidget::DumpUserArea(const DumpReader& read)
{
    try {
        std::vector<std::uint8_t> buffer(DumpSize(), 0);
        const QString name =
            prompts.SaveFileName(this, tr("Save Raw SPI Flash image"), ".", tr(".RAW Files (*.raw)"));
        // QSaveFile writes to a temporary file and puts it in place only on commit, so each return
        // before that drops it. Opening it before the read means that an unwritable path is found
        // before the long transfer starts.
        QSaveFile file(name);
        if (name.isEmpty() || !file.open(QIODevice::WriteOnly)) {
            ReportFailure(QString("Cannot open file %1 for writing").arg(name));
            return;
        }
        if (!read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), name)) {
            return;
        }
        file.write(reinterpret_cast<const char*>(buffer.data()), static_cast<qint64>(buffer.size()));
        // commit also fails when an earlier write to the file failed, so this one test covers the
        // write above as well.
        if (!file.commit()) {
            ReportFailure(QString("Cannot open file %1 for writing").arg(name));
        }
    } catch (...) {
        ReportFailure("Unknown exception occurred while trying to read SPI flash\n");
    }
}

void CTarnFlashWidget::on_pushButtonFlashToFile_clicked()
{
    // This dump reads on the widget's own thread, without a worker or a cancel. Page 1 of the
    // stacked widget shows the progress, and page 0 is restored whether or not the read succeeded.
    DumpUserArea([this](std::uint8_t* destination, std::uint32_t count, const QString& name) {
        ui->stackedWidget->setCurrentIndex(1);
        ui->labelFlashProgress->setText(QString("Writing flash into the file %1").arg(name));
        const bool read = flash->ReadFlashToBuffer(
            destination, flash->GetUserOffset(), count, [this](std::uint32_t done, std::uint32_t total) {
                ui->progressBar->setRange(0, static_cast<int>(total));
                ui->progressBar->setValue(static_cast<int>(done));
            });
        if (!read) {
            AppendFlashLog();
            RefreshLog();
        }
        ui->stackedWidget->setCurrentIndex(0);
        return read;
    });
}

void CTarnFlashWidget::on_pushButtonFlashToFileUsingPages_clicked()
{
    // Reads through the worker in kPlainRead mode, so the user can cancel; the false result then
    // makes DumpUserArea return without a file. The time shown covers the read and its progress
    // dialog, not the choice of the file or the writing of it.
    DumpUserArea([this](std::uint8_t* destination, std::uint32_t count, const QString&) {
        QElapsedTimer timer;
        timer.start();
        const bool read =
            RunReadThread("Flash ROM using pages", destination, flash->GetUserOffset(), count, kPlainRead);
        if (!read) {
            ReportFailure(ReadFailureLine());
        }
        prompts.Message(this, Icon::Information, "", QString("Time taken = %1 msec").arg(timer.elapsed()));
        return read;
    });
}
