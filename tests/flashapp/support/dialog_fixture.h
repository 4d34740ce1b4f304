#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>

#include "flashapp/tarn_flash_widget.h"
#include "flashapp/user_prompts.h"
#include "tests/flashapp/seam/fake_pravik.h"
#include "tests/support/reader_fixture.h"

namespace pravik::test {

// Scripted answers to the widget's file dialogs, message boxes and block choice.
class FakePrompts : public UserPrompts {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };

    QString OpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    void Message(QWidget* parent, Icon icon, const QString& title, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& title, const QString& text) override;
    bool Run(QDialog& dialog) override;

    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    std::vector<QString> fileCaptions;
    std::vector<Shown> messages;
    std::vector<QString> confirmTitles;
    std::vector<QString> confirmTexts;
    bool confirmAnswer = true;
    // Answers the block choice; accepts it unchanged unless replaced.
    std::function<bool(QDialog&)> runDialog = [](QDialog&) { return true; };
};

// One graphics device, optionally with the board on line 8, and the flash widget over the fake
// exports, shown on the offscreen platform.
class FlashWidgetTest : public testing::Test {
protected:
    void ShowWidget(const sim::DataFlash::Config& config = {}, bool withBoard = true);

    template <class T>
    T* Find(const char* name) const
    {
        T* child = widget->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString LabelText(const char* name) const { return Find<QLabel>(name)->text(); }
    QString Log() const { return Find<QTextBrowser>("textBrowser")->toPlainText(); }
    bool ButtonEnabled(const char* name) const { return Find<QPushButton>(name)->isEnabled(); }

    // Writes the file into the working directory and opens it through the Open button.
    void OpenFile(const std::string& name, const Bytes& bytes);
    void Click(const char* button);
    // Calls a slot whose button is hidden.
    void Invoke(const char* slot);

    const FakePrompts::Shown& LastMessage() const;

    FakePravik pravik;
    DeviceHandle device = pravik.AddDevice();
    std::unique_ptr<SimBoard> board;
    FakePrompts prompts;
    std::unique_ptr<CTarnFlashWidget> widget;
};

// A .BIT file whose bitstream is the given bytes after padding and the sync word.
Bytes BitFileWithBitstream(std::size_t bitstreamLength, std::uint32_t seed);

}  // namespace pravik::test
