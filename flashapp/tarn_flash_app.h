#pragma once

#include <memory>

#include <QDialog>

#include "flashapp/core/pravik_imports.h"

class UserPrompts;

namespace Ui {
class TarnFlashAppClass;
}

// The program's main dialog: its designed form holds one plain widget that carries the flash
// widget.
class TarnFlashApp : public QDialog {
    Q_OBJECT
public:
    TarnFlashApp(const PravikImports& pravik, UserPrompts& prompts, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = {});
    ~TarnFlashApp() override;

private:
    std::unique_ptr<Ui::TarnFlashAppClass> ui;
};
