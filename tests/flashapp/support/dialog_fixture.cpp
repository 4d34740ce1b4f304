#include "tests/flashapp/support/dialog_fixture.h"

#include <QApplication>
#include <QMetaObject>

namespace pravik::test {

namespace {

// The widgets need an application object; tests run on the offscreen platform.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application = std::make_unique<QApplication>(argc, argv.data());
    }
    void TearDown() override { application.reset(); }

private:
    int argc = 1;
    char name[24] = "test_flashapp_dialog";
    std::array<char*, 2> argv{name, nullptr};
    std::unique_ptr<QApplication> application;
};

testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

QString TakeFront(std::deque<QString>& names)
{
    if (names.empty()) {
        return QString();
    }
    QString name = names.front();
    names.pop_front();
    return name;
}

}  // namespace

QString FakePrompts::OpenFileName(QWidget*, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    fileCaptions.push_back(caption + "|" + directory + "|" + filter);
    return TakeFront(openNames);
}

QString FakePrompts::SaveFileName(QWidget*, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    fileCaptions.push_back(caption + "|" + directory + "|" + filter);
    return TakeFront(saveNames);
}

void FakePrompts::Message(QWidget*, Icon icon, const QString& title, const QString& text)
{
    messages.push_back({icon, title, text});
}

bool FakePrompts::Confirm(QWidget*, const QString& title, const QString& text)
{
    confirmTitles.push_back(title);
    confirmTexts.push_back(text);
    return confirmAnswer;
}

bool FakePrompts::Run(QDialog& dialog)
{
    return runDialog(dialog);
}

void FlashWidgetTest::ShowWidget(const sim::DataFlash::Config& config, bool withBoard)
{
    if (withBoard) {
        board = std::make_unique<SimBoard>(pravik, config);
        board->AttachTo(pravik.Line(device, 8));
    }
    // The driver times its waits for the flash on the fake exports' clock, which moves with
    // the accesses, so a loaded test host cannot make it give up.
    widget = std::make_unique<CTarnFlashWidget>(FakePravik::Imports(), prompts, nullptr,
                                                [this] { return pravik.Milliseconds(); });
    widget->show();
    QApplication::processEvents();
}

void FlashWidgetTest::OpenFile(const std::string& name, const Bytes& bytes)
{
    WriteBytes(name, bytes);
    prompts.openNames.push_back(QString::fromStdString(name));
    Click("pushButtonOpen");
}

void FlashWidgetTest::Click(const char* button)
{
    Find<QPushButton>(button)->click();
}

void FlashWidgetTest::Invoke(const char* slot)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(widget.get(), slot)) << slot;
}

const FakePrompts::Shown& FlashWidgetTest::LastMessage() const
{
    static const FakePrompts::Shown none{UserPrompts::Icon::Information, "<none>", "<none>"};
    return prompts.messages.empty() ? none : prompts.messages.back();
}

Bytes BitFileWithBitstream(std::size_t bitstreamLength, std::uint32_t seed)
{
    BitFields fields;
    fields.bitstream = PatternBytes(bitstreamLength, seed);
    for (std::size_t index = 0; index < 16 && index < bitstreamLength; ++index) {
        fields.bitstream[index] = 0xFF;
    }
    if (bitstreamLength >= 18) {
        fields.bitstream[16] = 0xAA;
        fields.bitstream[17] = 0x99;
    }
    return BuildBitFile(fields);
}

}  // namespace pravik::test
