// Image loading of the flash widget: the open action and what it shows.
#include <algorithm>
#include <new>

#include <QFile>

#include "flashapp/core/mcs_file.h"
#include "flashapp/core/pellow_flash.h"
#include "flashapp/core/xilinx_bit_file.h"
#include "flashapp/tarn_flash_widget.h"
#include "ui_tarn_flash_widget.h"
#include "flashapp/user_prompts.h"

// A cancelled choice changes nothing; a file that cannot be read whole leaves no image the
// action buttons could write, and nothing on screen that names or describes an earlier file.
void CTarnFlashWidget::on_pushButtonOpen_clicked()
{
    const QString path = prompts.OpenFileName(this, tr("Open SPI Flash image"), ".",
                                              tr(".BIT/.MCS Files (*.bit *.mcs)"));
    if (path.isEmpty()) {
        return;
    }
    // Keeps what follows the last slash, so "images/board.v2.mcs" gives "board.v2.mcs".
    const QString name = path.section('/', -1);
    const bool fileRead = ReadImageFile(path, name);
    // The test ignores case and looks at the last part only: "board.v2.mcs" is taken as MCS. A
    // name without a dot comes back whole from section, so the second condition keeps a file
    // called just "mcs" from matching. Every other name goes to the .BIT loader.
    imageIsMcs = name.section('.', -1).toUpper() == "MCS" && name.contains('.');
    // The loaders return early for an unread file, so the buttons and the name are reset here,
    // before either of them is called.
    if (!fileRead) {
        SetActionButtonsEnabled(false);
        ClearFileName();
    }
    if (imageIsMcs) {
        LoadMcsImage(name, path, fileRead);
    } else {
        LoadBitImage(name, path, fileRead);
    }
}

bool CTarnFlashWidget::ReadImageFile(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    // The old buffer is released before the new one is allocated, so the two are never held
    // together. The size goes to zero with it; if the allocation then throws, pointer and size
    // agree that there is no image.
    imageBuffer.reset();
    imageSize = 0;
    try {
        imageBuffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        AppendLog(QString("buffer allocation for %1 bytes failed.\n").arg(size));
        return false;
    }
    const qint64 read = file.read(reinterpret_cast<char*>(imageBuffer.get()), size);
    // A read error gives -1, which is counted as zero bytes. If 600 of 1000 bytes arrive,
    // imageSize is 600, the log names both numbers and the result is false.
    imageSize = static_cast<std::uint32_t>(read < 0 ? 0 : read);
    if (read < size) {
        AppendLog(QString("error occurred during file read, %1 bytes expected but only %2 bytes read\n")
                      .arg(size)
                      .arg(imageSize));
        return false;
    }
    AppendLog(QString("Successfully read %1 bytes from file %2.\n").arg(imageSize).arg(name));
    return true;
}

void CTarnFlashWidget::LoadMcsImage(const QString& name, const QString& path, bool fileRead)
{
    SetBitLabelsUnavailable();
    RefreshLog();
    if (!fileRead) {
        return;
    }
    // Errors in the records do not stop the load. Their count appears in McsSummary now and again
    // in McsConfirmText before a write.
    mcsFile->Parse(reinterpret_cast<const char*>(imageBuffer.get()), imageSize);
    prompts.Message(this, UserPrompts::Icon::Information, QString("Loaded - %1").arg(name),
                    McsSummary());
    AppendLog(QString::fromStdString(mcsFile->GetLog()));
    const bool hasData = McsHasData(false);
    if (!hasData) {
        AppendLog("The image holds no data: there is nothing to write or verify.");
    }
    RefreshLog();
    // Both conditions are needed: a flash of the supported size and at least one block with bytes.
    // The file name below depends on the flash alone, so an image without data is still named.
    SetActionButtonsEnabled(flashIs4Mbit && hasData);
    if (flashIs4Mbit) {
        ShowFileName(name, path);
    } else {
        ClearFileName();
    }
}

bool CTarnFlashWidget::McsHasData(bool selectedOnly) const
{
    const auto& blocks = mcsFile->GetBlocks();
    // With selectedOnly false, any block with bytes is enough. With it true, a block must be
    // selected as well, so a selected empty block beside an unselected full one gives false.
    return std::any_of(blocks.begin(), blocks.end(), [selectedOnly](const CMCSRecord& block) {
        return block.GetLength() != 0 && (block.IsSelected() || !selectedOnly);
    });
}

// Lists each block under the same index and translated flash address that SelectBlocks shows
// later, so the user can match the two.
QString CTarnFlashWidget::McsSummary() const
{
    const auto& blocks = mcsFile->GetBlocks();
    QString text = QString("Number of data records found = %1\n"
                           "Number of errors detected while loading the file = %2\n\n")
                       .arg(blocks.size())
                       .arg(mcsFile->GetErrorCount());
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        text += QString("Data record %1 - offset = 0x%2, size = %3\n")
                    .arg(index)
                    .arg(flash->ToFlashAddress(blocks[index].GetStartAddress()), 0, 16)
                    .arg(blocks[index].GetLength());
    }
    return text;
}

void CTarnFlashWidget::LoadBitImage(const QString& name, const QString& path, bool fileRead)
{
    ui->groupBoxBITInfo->setEnabled(fileRead);
    if (!fileRead) {
        SetBitLabelsUnavailable();
        RefreshLog();
        return;
    }
    RefreshLog();
    // The parser is given a pointer into imageBuffer, which the widget owns, and SetData has to
    // come before Parse. The values shown further down are read only after a successful parse.
    bitFile->SetData(imageBuffer.get(), imageSize);
    if (!bitFile->Parse()) {
        AppendLog(QString::fromStdString(bitFile->GetLog()));
        RefreshLog();
        // A file that was read but not parsed is treated like an unread one: its log is shown, the
        // buttons go off, and labels and name are cleared.
        SetActionButtonsEnabled(false);
        SetBitLabelsUnavailable();
        ClearFileName();
        return;
    }
    ui->labelBITDesignNameValue->setText(QString::fromLatin1(bitFile->GetDesignName()));
    ui->labelBITPartNameValue->setText(QString::fromLatin1(bitFile->GetPartName()));
    ui->labelBITTimeValue->setText(QString::fromLatin1(bitFile->GetTime()));
    ui->labelBITDateValue->setText(QString::fromLatin1(bitFile->GetDate()));
    ui->labelBITLengthValue->setText(QString::number(bitFile->GetBitstreamLength()));
    ShowFileName(name, path);
    // Set only after a successful parse; BitstreamReady requires it before a write or a
    // verification.
    bitstreamLoaded = 1;
    SetActionButtonsEnabled(flashIs4Mbit);
}

void CTarnFlashWidget::SetBitLabelsUnavailable()
{
    for (QLabel* label : {ui->labelBITDesignNameValue, ui->labelBITPartNameValue,
                          ui->labelBITTimeValue, ui->labelBITDateValue, ui->labelBITLengthValue}) {
        label->setText("N/A");
    }
}

// Write and verify are switched together, as both need a loaded image and a usable flash.
void CTarnFlashWidget::SetActionButtonsEnabled(bool enabled)
{
    ui->pushButtonWriteToFlash->setEnabled(enabled);
    ui->pushButtonReadFromFlash->setEnabled(enabled);
}

void CTarnFlashWidget::ShowFileName(const QString& name, const QString& path)
{
    ui->labelFullPathNameContent->setText(name);
    ui->labelFullPathNameContent->setToolTip(path);
}

void CTarnFlashWidget::ClearFileName()
{
    // Null strings empty both the label and its tooltip, so no path of an earlier file is left
    // behind.
    ShowFileName(QString(), QString());
}
