#include "shell/SheetBinding.h"

#include "shell/SheetKeyboard.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with one optional value bound to a dialog; the test changes the value and refreshes, as a
// change signal would.
class SheetBindingTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void set(const std::optional<QString> &id)
    {
        value = id;
        binding.refresh();
    }

    QWidget window;
    std::optional<QString> value;
    int built = 0;
    int cleared = 0;
    SheetBinding binding { window, [this] { return value; },
        [this] {
            ++built;
            return new QDialog;
        },
        [this] {
            ++cleared;
            value.reset();
            binding.refresh();
        } };
};

TEST_F(SheetBindingTest, OpensWindowModalOverTheHostWhileTheValueIsSet)
{
    EXPECT_EQ(binding.dialog(), nullptr);
    set(QStringLiteral("a"));
    QDialog *dialog = binding.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_TRUE(dialog->isWindow());

    // The same value again keeps the dialog.
    set(QStringLiteral("a"));
    EXPECT_EQ(binding.dialog(), dialog);
    EXPECT_EQ(built, 1);

    // Cleared from elsewhere: the dialog closes and the value is not cleared a second time.
    set(std::nullopt);
    EXPECT_EQ(binding.dialog(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(cleared, 0);
}

TEST_F(SheetBindingTest, AnotherIdentityBuildsTheDialogAnew)
{
    set(QStringLiteral("a"));
    QPointer<QDialog> first = binding.dialog();
    set(QStringLiteral("b"));
    ASSERT_NE(binding.dialog(), nullptr);
    EXPECT_NE(binding.dialog(), first.data());
    EXPECT_TRUE(binding.dialog()->isVisible());
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_EQ(built, 2);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(value, QStringLiteral("b"));
    QTRY_VERIFY(first.isNull());
}

TEST_F(SheetBindingTest, EveryWayOutClearsTheValue)
{
    const std::function<void(QDialog *)> ways[] = {
        [](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
        [](QDialog *dialog) { dialog->accept(); },
        [](QDialog *dialog) { dialog->reject(); },
        [](QDialog *dialog) { dialog->close(); },
    };
    int way = 0;
    for (const auto &leave : ways) {
        SCOPED_TRACE(way++);
        set(QStringLiteral("open"));
        QPointer<QDialog> dialog = binding.dialog();
        ASSERT_NE(dialog, nullptr);
        const int before = cleared;
        leave(dialog);
        EXPECT_EQ(cleared, before + 1);
        EXPECT_EQ(value, std::nullopt);
        EXPECT_EQ(binding.dialog(), nullptr);
        QTRY_VERIFY(dialog.isNull());
    }
    // Opening again after a dismissal builds a new dialog.
    set(QStringLiteral("open"));
    EXPECT_EQ(built, 5);
}

// The window behind an open sheet takes the keyboard (a window manager gives it to the window clicked): the
// sheet takes it back, and so does a sheet opened over the sheet, from either window below it. Closed, the
// sheet leaves the keyboard where it goes.
TEST_F(SheetBindingTest, TheSheetOnTopKeepsTheKeyboard)
{
    const auto focusedOn = [](const QWidget *widget) {
        QTest::qWait(20);
        return QTest::qWaitFor([widget] { return QGuiApplication::focusWindow() == widget->windowHandle(); });
    };
    set(QStringLiteral("a"));
    QDialog *sheet = binding.dialog();
    ASSERT_TRUE(focusedOn(sheet));
    window.activateWindow();
    EXPECT_TRUE(focusedOn(sheet));

    auto *over = new QDialog(sheet);
    over->setWindowModality(Qt::WindowModal);
    SheetKeyboard::keep(*over);
    over->open();
    ASSERT_TRUE(focusedOn(over));
    for (QWidget *below : { static_cast<QWidget *>(&window), static_cast<QWidget *>(sheet) }) {
        below->activateWindow();
        EXPECT_TRUE(focusedOn(over));
    }
    over->reject();
    sheet->activateWindow();
    ASSERT_TRUE(focusedOn(sheet));

    set(std::nullopt);
    window.activateWindow();
    EXPECT_TRUE(focusedOn(&window));
}

} // namespace
