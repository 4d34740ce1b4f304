#include <QApplication>

#include "flashapp/app/pravik_exports.h"
#include "flashapp/qt_user_prompts.h"
#include "flashapp/tarn_flash_app.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QtUserPrompts prompts;
    TarnFlashApp dialog(PravikExports(), prompts);
    dialog.show();
    return application.exec();
}
