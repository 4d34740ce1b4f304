#include "flashapp/qt_user_prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

QString QtUserPrompts::OpenFileName(QWidget* parent, const QString& caption,
                                    const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QtUserPrompts::SaveFileName(QWidget* parent, const QString& caption,
                                    const QString& directory, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void QtUserPrompts::Message(QWidget* parent, Icon icon, const QString& title, const QString& text)
{
    switch (icon) {
    case Icon::Information:
        QMessageBox::information(parent, title, text);
        break;
    case Icon::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case Icon::Critical:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

bool QtUserPrompts::Confirm(QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool QtUserPrompts::Run(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}
