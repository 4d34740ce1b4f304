#include "flashapp/tarn_flash_app.h"

#include <QGridLayout>

#include "flashapp/tarn_flash_widget.h"
#include "ui_tarn_flash_app.h"

namespace {
constexpr const char* kVersion = "0.4";
}

TarnFlashApp::TarnFlashApp(const PravikImports& pravik, UserPrompts& prompts, QWidget* parent,
                           Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui::TarnFlashAppClass>())
{
    ui->setupUi(this);
    setWindowTitle(QString("Tarn User Firmware Flash Utilty v") + kVersion);
    auto* layout = new QGridLayout();
    layout->setSpacing(0);
    layout->addWidget(new CTarnFlashWidget(pravik, prompts), 0, 0);
    ui->widget->setLayout(layout);
}

TarnFlashApp::~TarnFlashApp() = default;
