#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "flashapp/core/pellow_flash.h"
#include "flashapp/core/pravik_imports.h"

class CFlashThread;
class CMCSFile;
class CXilinxBITFile;
class FlashProgressDialog;
class QShowEvent;
class QTextDocument;
class UserPrompts;

namespace Ui {
class CTarnFlashWidgetClass;
}

// The flash utility's widget: opens a .BIT or .MCS image, shows what was found on the board and
// in the image, and writes, verifies and dumps the board's flash. Long transfers run on a worker
// thread under a modal progress dialog while this thread keeps processing events.
class CTarnFlashWidget : public QWidget {
    Q_OBJECT
public:
    // The clock times the driver's waits for the flash (real time unless a caller passes one).
    CTarnFlashWidget(const PravikImports& pravik, UserPrompts& prompts, QWidget* parent = nullptr,
                     CPellowFlash::MillisecondClock clock = CPellowFlash::SteadyMilliseconds);
    ~CTarnFlashWidget() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pushButtonFlashToFileUsingPages_clicked();
    void on_stackedWidget_currentChanged(int index);
    void on_pushButtonFlashToFile_clicked();
    void on_pushButtonReadFromFlash_clicked();
    void on_pushButtonWriteToFlash_clicked();
    void on_pushButtonOpen_clicked();
    void op_cancelled();

private:
    using BlockAction = bool (CTarnFlashWidget::*)(const QString& caption, const std::uint8_t* bytes,
                                                   std::uint32_t address, std::uint32_t count);

    // First show
    void ShowFlashInformation(bool detected);
    // The library's reason, in a box and (through the driver's log) in the log pane.
    void ShowInitializationFailure();

    // Actions on a loaded image
    bool BitstreamReady() const;
    bool BitstreamFitsUserArea();
    bool SelectBlocks(const QString& caption);
    void FlashBlocks();
    bool SelectionHasData();
    bool SelectedBlocksFitFlash();
    QString McsConfirmText() const;
    void VerifyBlocks();
    void ShowVerifyResult(const QString& title, const QString& matchText, bool matched);
    bool RunOnSelectedBlocks(const char* captionFormat, BlockAction action);
    bool WriteAndVerify(const QString& caption, const std::uint8_t* source, std::uint32_t address,
                        std::uint32_t count);
    bool Verify(const QString& caption, const std::uint8_t* expected, std::uint32_t address,
                std::uint32_t count);
    bool ReadAndCompare(const QString& caption, const std::uint8_t* expected, std::uint32_t address,
                        std::uint32_t count, int mode, const QString& mismatchLine);
    bool ReadBackMatches(const std::uint8_t* read, const std::uint8_t* expected,
                         std::uint32_t count);
    // Appends the line, shows the log and gives false.
    bool ReportFailure(const QString& line);
    // A write refused before anything reached the flash: the reason in the log and in a box.
    bool RefuseWrite(const QString& reason);
    bool RunReadThread(const QString& caption, std::uint8_t* destination, std::uint32_t address,
                       std::uint32_t count, int mode);
    bool RunWriteThread(const QString& caption, const std::uint8_t* source, std::uint32_t address,
                        std::uint32_t count);
    bool RunWorker(CFlashThread& worker, FlashProgressDialog& dialog);
    QString ReadFailureLine() const;
    std::uint32_t DumpSize() const;
    // Fills the buffer with the user half of the flash; false when the read failed.
    using DumpReader = std::function<bool(std::uint8_t* destination, std::uint32_t count,
                                          const QString& fileName)>;
    void DumpUserArea(const DumpReader& read);

    // Image loading
    bool ReadImageFile(const QString& path, const QString& name);
    void LoadMcsImage(const QString& name, const QString& path, bool fileRead);
    void LoadBitImage(const QString& name, const QString& path, bool fileRead);
    // True when a block (a selected one, if asked) holds bytes to write.
    bool McsHasData(bool selectedOnly) const;
    QString McsSummary() const;
    void SetBitLabelsUnavailable();
    void SetActionButtonsEnabled(bool enabled);
    void ShowFileName(const QString& name, const QString& path);
    void ClearFileName();

    // Log: one message to a line; a message without its line break gets one.
    void AppendLog(const QString& text);
    void AppendFlashLog();
    // Shows the whole log, scrolled to its newest line.
    void RefreshLog();

    std::unique_ptr<Ui::CTarnFlashWidgetClass> ui;
    UserPrompts& prompts;
    QTextDocument* logDocument;
    QString logText;
    std::unique_ptr<CPellowFlash> flash;
    std::unique_ptr<std::uint8_t[]> imageBuffer;
    std::uint32_t imageSize = 0;
    std::uint32_t bitstreamLoaded = 0;
    std::unique_ptr<CXilinxBITFile> bitFile;
    std::unique_ptr<CMCSFile> mcsFile;
    bool imageIsMcs = false;
    bool alreadyShown = false;
    bool flashIs4Mbit = false;
    bool cancelRequested = false;
    // Written by the worker once per page, read here after each event pass.
    std::atomic<std::uint32_t> percent{0};
};
