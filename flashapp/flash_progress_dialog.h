#pragma once

#include <cstdint>

#include <QDialog>

class QCloseEvent;
class QProgressBar;
class QPushButton;

// The modal dialog shown while a worker reads or writes the flash: a label, a percentage bar
// and, for plain reads, a Cancel button, which Esc presses too. It has no close button and
// ignores close requests, so nothing takes it away while the worker runs.
class FlashProgressDialog : public QDialog {
public:
    // Without a cancel text the dialog has no Cancel button.
    FlashProgressDialog(QWidget* parent, const QString& caption, const QString& label,
                        const QString& cancelText);

    QPushButton* CancelButton() const { return cancel; }
    void SetPercent(std::uint32_t percent);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar;
    QPushButton* cancel = nullptr;
};
