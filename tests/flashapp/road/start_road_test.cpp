// The flash utility started over the library when the library cannot start: the user sees the
// library's reason in a box and in the log pane, and TOOL.LOG says more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTextBrowser>

#include "flashapp/app/pravik_exports.h"
#include "flashapp/tarn_flash_widget.h"
#include "tests/flashapp/support/dialog_fixture.h"
#include "tests/support/external_programs.h"
#include "tests/support/helper_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace {

using pravik::test::FakePrompts;
using pravik::test::LogLines;

class FlashAppStartRoadTest : public testing::Test {
protected:
    void Show()
    {
        widget = std::make_unique<CTarnFlashWidget>(PravikExports(), prompts);
        widget->show();
        QApplication::processEvents();
    }
    QString Log() const { return widget->findChild<QTextBrowser*>("textBrowser")->toPlainText(); }
    QString BoxText() const
    {
        return prompts.messages.empty() ? "<none>" : prompts.messages[0].text;
    }

    FakePrompts prompts;
    std::unique_ptr<CTarnFlashWidget> widget;
};

std::filesystem::path DemoMachine()
{
    return pravik::test::SourceDir() / "machines/demo.json";
}

std::filesystem::path DemoBoardState()
{
    return std::filesystem::path(std::getenv("XDG_CACHE_HOME")) / "pravik/demo-sync-board.state";
}

// Another process runs the library on the demo machine meanwhile: this one starts as well.
TEST_F(FlashAppStartRoadTest, DemoMachineInUseByAnotherProcess)
{
    setenv("PRAVIK_MACHINE", DemoMachine().c_str(), 1);
    pravik::test::HelperProcess other([] {
        char errorText[256] = {};
        return PravikExports().InitializePravik(errorText) == PRAVIK_RESULT_OK;
    });
    ASSERT_TRUE(other.Ready());
    Show();
    EXPECT_EQ(BoxText(), "<none>");
    EXPECT_FALSE(Log().contains("initialization failed")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("Current I2C clock speed")) << Log().toStdString();
}

// Another process keeps the lock of the demo board's state file for longer than a save may
// wait: the utility shows the library's text, which names the field, the file and its lock.
TEST_F(FlashAppStartRoadTest, DemoBoardStateLockedByAnotherProcess)
{
    std::filesystem::create_directories(DemoBoardState().parent_path());
    const std::string lock = DemoBoardState().string() + ".lock";
    const int holder = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    setenv("PRAVIK_MACHINE", DemoMachine().c_str(), 1);
    Show();
    const QString reason = QString::fromStdString(
        "Cannot use the machine file " + DemoMachine().string() +
        ": pci[2].bars[1].params.i2c.9.chips[0].state: " + DemoBoardState().string() +
        ": lock demo-sync-board.state.lock: in use by another process for 1000 ms");
    EXPECT_TRUE(BoxText().startsWith(reason + "\n\n")) << BoxText().toStdString();
    EXPECT_EQ(Log(), "Pravik initialization failed: " + reason + "\n");
    EXPECT_EQ(LogLines("in use by another process").size(), 1u);
    close(holder);
}

TEST_F(FlashAppStartRoadTest, MachineWithoutAGraphicsDevice)
{
    pravik::test::InstallTestMachine({{"pci", nlohmann::json::array()}});
    Show();
    EXPECT_TRUE(BoxText().startsWith("No valid devices found!\n\n")) << BoxText().toStdString();
    EXPECT_EQ(Log(), "Pravik initialization failed: No valid devices found!\n");
    EXPECT_EQ(LogLines("(Error) PRAVIK_Initialize() - no supported graphics device found").size(),
              1u);
}

// Without a display the run script starts no window nobody sees: it says how to run the
// utility under a virtual display and stops, before it builds anything.
TEST(RunFlashappScript, WithoutADisplaySaysHowToRunUnderAVirtualOne)
{
    ASSERT_EQ(
        pravik::test::RunProgram(
            {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "bash", "-c",
             "\"$0\" 2>&1", (pravik::test::SourceDir() / "scripts/run-flashapp.sh").string()},
            "said.txt"),
        2);
    const std::string said = pravik::test::ReadFile("said.txt");
    EXPECT_NE(said.find("there is no display"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run -a -s \"-screen 0 1024x768x24\" ./scripts/run-flashapp.sh"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("QT_QPA_PLATFORM=offscreen ./scripts/run-flashapp.sh"), std::string::npos)
        << said;
}

}  // namespace
