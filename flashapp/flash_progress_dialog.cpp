#include "flashapp/flash_progress_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

FlashProgressDialog::FlashProgressDialog(QWidget* parent, const QString& caption,
                                         const QString& label, const QString& cancelText)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      bar(new QProgressBar(this))
{
    setWindowTitle(caption);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(label, this), 0, 0);
    bar->setRange(0, 100);
    grid->addWidget(bar, 1, 0);
    if (!cancelText.isEmpty()) {
        cancel = new QPushButton(cancelText, this);
        auto* row = new QHBoxLayout();
        row->addStretch();
        row->addWidget(cancel);
        row->addStretch();
        grid->addLayout(row, 2, 0);
    }
}

void FlashProgressDialog::SetPercent(std::uint32_t percent)
{
    bar->setValue(static_cast<int>(percent));
}

// Esc: a dialog with a Cancel button cancels as the button does; the dialog itself stays until
// the worker ends.
void FlashProgressDialog::reject()
{
    if (cancel != nullptr) {
        cancel->click();
    }
}

void FlashProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
