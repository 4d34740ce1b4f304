#pragma once

#include <QString>

class QDialog;
class QWidget;

// The modal questions the flash widget asks the user: file choices, message boxes and the
// block choice dialog. The program answers them with Qt's standard dialogs; tests script them.
class UserPrompts {
public:
    enum class Icon { Information, Warning, Critical };

    virtual ~UserPrompts() = default;

    // An empty name when the user cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter) = 0;
    // A box with an OK button.
    virtual void Message(QWidget* parent, Icon icon, const QString& title, const QString& text) = 0;
    // A warning box with Yes and No, No the default button (the one Return presses); true for
    // Yes.
    virtual bool Confirm(QWidget* parent, const QString& title, const QString& text) = 0;
    // Runs the dialog modally; true when it was accepted.
    virtual bool Run(QDialog& dialog) = 0;
};
