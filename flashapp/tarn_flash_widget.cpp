#include "flashapp/tarn_flash_widget.h"
#include "ui_tarn_flash_widget.h"

#include <utility>

#include <QMetaObject>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "flashapp/core/mcs_file.h"
#include "flashapp/core/pellow_flash.h"
#include "flashapp/core/xilinx_bit_file.h"
#include "flashapp/user_prompts.h"

namespace {

QString FlashSizeText(std::uint32_t sizeCode)
{
    switch (sizeCode) {
    case 2:
        return "1 Mbit";
    case 4:
        return "4 Mbit";
    case 5:
        return "8 Mbit";
    case 6:
        return "16 Mbit";
    default:
        return "unknown";
    }
}

constexpr std::uint32_t kSizeCode4Mbit = 4;

}  // namespace

CTarnFlashWidget::CTarnFlashWidget(const PravikImports& pravik, UserPrompts& userPrompts,
                                   QWidget* parent, CPellowFlash::MillisecondClock clock)
    : QWidget(parent), ui(std::make_unique<Ui::CTarnFlashWidgetClass>()), prompts(userPrompts)
{
    ui->setupUi(this);
    logDocument = new QTextDocument(this);
    ui->textBrowser->setDocument(logDocument);
    logDocument->setPlainText(logText);
    flash = std::make_unique<CPellowFlash>(pravik, std::move(clock));
    bitFile = std::make_unique<CXilinxBITFile>();
    mcsFile = std::make_unique<CMCSFile>();
    ui->labelFullPathNameContent->setText("");
    ui->pushButtonReadFromFlash->setEnabled(false);
    ui->pushButtonWriteToFlash->setEnabled(false);
}

CTarnFlashWidget::~CTarnFlashWidget() = default;

void CTarnFlashWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (alreadyShown) {
        return;
    }
    ui->pushButtonFlashToFile->hide();
    ui->pushButtonFlashToFileUsingPages->hide();
    for (QLabel* label : {ui->labelBITDesignNameValue, ui->labelBITPartNameValue,
                          ui->labelBITTimeValue, ui->labelBITDateValue, ui->labelBITLengthValue,
                          ui->labelSPIFlashSizeValue, ui->labelSPIPageCountValue,
                          ui->labelSPIPageSizeValue, ui->labelSPIUserOffsetValue}) {
        label->setText("N/A");
    }
    const bool detected = flash->Detect();
    ShowFlashInformation(detected);
    AppendFlashLog();
    RefreshLog();
    ui->groupBoxSPIFlashInfo->setEnabled(detected);
    ui->stackedWidget->setCurrentIndex(0);
    alreadyShown = true;
    if (flash->InitializationFailed()) {
        // Asked once the dialog is on screen, so the box stands over it.
        QMetaObject::invokeMethod(this, &CTarnFlashWidget::ShowInitializationFailure,
                                  Qt::QueuedConnection);
    }
}

void CTarnFlashWidget::ShowInitializationFailure()
{
    const QString reason = QString::fromStdString(flash->GetInitializationError());
    prompts.Message(
        this, UserPrompts::Icon::Critical, "Pravik initialization failed",
        QString("%1\n\nThe library's log, TOOL.LOG in the working directory, says more.")
            .arg(reason.isEmpty() ? "The library gave no reason." : reason));
}

void CTarnFlashWidget::ShowFlashInformation(bool detected)
{
    if (!detected) {
        ui->labelSPIFlashSizeValue->setText("unknown");
        ui->labelSPIPageSizeValue->setText("N/A");
        ui->labelSPIUserOffsetValue->setText("N/A");
        ui->labelSPIPageCountValue->setText("N/A");
        return;
    }
    const std::uint32_t sizeCode = flash->GetFlashSizeCode();
    ui->labelSPIFlashSizeValue->setText(FlashSizeText(sizeCode));
    ui->labelSPIPageSizeValue->setText(QString("%1 bytes").arg(flash->GetPageSize()));
    ui->labelSPIUserOffsetValue->setText(QString("%1").arg(flash->GetUserOffset(), 0, 16));
    ui->labelSPIPageCountValue->setText(QString("%1 pages").arg(flash->GetPageCount()));
    flashIs4Mbit = sizeCode == kSizeCode4Mbit;
}

void CTarnFlashWidget::on_stackedWidget_currentChanged(int)
{
}

// The driver hears of the cancel at once; the worker loop repeats it, since a paged operation
// that had not started yet clears the abort flag when it starts.
void CTarnFlashWidget::op_cancelled()
{
    cancelRequested = true;
    flash->RequestAbort();
}

void CTarnFlashWidget::AppendLog(const QString& text)
{
    logText += text;
    if (!text.isEmpty() && !text.endsWith('\n')) {
        logText += '\n';
    }
}

void CTarnFlashWidget::AppendFlashLog()
{
    AppendLog(QString::fromStdString(flash->GetLog()));
    flash->ClearLog();
}

void CTarnFlashWidget::RefreshLog()
{
    logDocument->setPlainText(logText);
    // Moving the cursor lays the document out to its end, so the range below is complete.
    ui->textBrowser->moveCursor(QTextCursor::End);
    QScrollBar* bar = ui->textBrowser->verticalScrollBar();
    bar->setValue(bar->maximum());
}
