#pragma once

#include "flashapp/user_prompts.h"

// The program's answers: Qt's file dialogs and standard message boxes.
class QtUserPrompts : public UserPrompts {
public:
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    void Message(QWidget* parent, Icon icon, const QString& title, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& title, const QString& text) override;
    bool Run(QDialog& dialog) override;
};
