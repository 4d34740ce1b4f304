/*
 * Checks which answer the real confirmation box gives to a key or a click. Confirm blocks in the
 * box's own event loop, so each test calls WhenTheBoxShows first, and its timer acts from inside
 * that loop.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "flashapp/qt_user_prompts.h"

namespace {

// Answers the confirmation box once it is up, from inside its event loop.
void WhenTheBoxShows(const std::function<void(QMessageBox&)>& answer)
{
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Keeps polling until the box is up. Acting earlier would find no box to answer, and
        // Confirm would then wait for ever.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Stopped before the answer runs, so that no further tick can answer a second time.
        timer->stop();
        timer->deleteLater();
        answer(*box);
    });
    timer->start(10);
}

// One stray Return on the question must not start a write of the board's flash.
TEST(QtUserPrompts, ReturnOnTheConfirmationAnswersNo)
{
    QtUserPrompts prompts;
    bool noIsTheDefault = false;
    WhenTheBoxShows([&](QMessageBox& box) {
        QAbstractButton* defaultButton = box.defaultButton();
        noIsTheDefault = defaultButton != nullptr && defaultButton == box.button(QMessageBox::No);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_FALSE(prompts.Confirm(nullptr, "Flash bitstream data from .BIT", "about to be flashed"));
    EXPECT_TRUE(noIsTheDefault);
}

TEST(QtUserPrompts, YesMustBeChosen)
{
    QtUserPrompts prompts;
    WhenTheBoxShows([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(prompts.Confirm(nullptr, "Flash bitstream data from .MCS", "about to be flashed"));
}

}  // namespace
