/*
 * Sends key, wheel and mouse events to a window and checks what ReviewInput offers its handlers
 * and what still reaches the widgets. Window sets up a served host next to a search field and a
 * key sink, and its handlers record what they are offered. A handler that returns true consumes
 * the event; one that returns false lets it go on. Events go to the QWindow handle instead of a
 * widget, so Qt picks the receiver by focus or position as it does for real input.
 */
#include "shell/ReviewInput.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Takes focus and counts the keys that reach it.
class KeySink : public QWidget {
public:
    using QWidget::QWidget;
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

// Counts the wheel events that reach it (what a scroll area would scroll by).
class WheelSink : public QWidget {
public:
    using QWidget::QWidget;
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++turns;
        // Accepted, so that Qt does not pass the event on to the parent widget.
        event->accept();
    }
};

// A window with a served region (holding a button and a wheel sink), a search field and a focusable key
// sink outside it, in fixed places.
class Window {
public:
    Window()
    {
        top.resize(400, 300);
        host = new QWidget(&top);
        // The host covers x 20 to 219 and y 30 to 179 of the window. The tests' edge and outside
        // points depend on these numbers.
        host->setGeometry(20, 30, 200, 150);
        button = new QPushButton(QStringLiteral("按钮"), host);
        button->setGeometry(10, 10, 80, 30);
        list = new WheelSink(host);
        list->setGeometry(10, 50, 180, 90);
        search = new QLineEdit(&top);
        search->setGeometry(240, 30, 140, 24);
        sink = new KeySink(&top);
        sink->setFocusPolicy(Qt::StrongFocus);
        sink->setGeometry(240, 80, 100, 100);
        // The input goes away with its host; a test below deletes the host and checks that.
        input = new ReviewInput(host);
        // The flag is read on each call, so a test can switch from consuming to refusing between
        // two events.
        input->setKeyboard([this](QKeyEvent &event) {
            keys += event.text();
            return consumeKeys;
        });
        input->setWheel([this](QWheelEvent &) {
            ++wheels;
            return consumeWheel;
        });
        input->setMouseDown([this](QMouseEvent &event) {
            // Recorded in window coordinates, hence at() in the expectations. Refusing the press
            // lets it reach the widget under it.
            clicks.append(event.position().toPoint());
            return false;
        });
        top.show();
        top.activateWindow();
        // Focus needs an active window, so this waits for one. EXPECT is used because the ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        // The sink is the default receiver: a key that nobody consumes shows up in its typed text.
        sink->setFocus();
    }

    QWindow *window() const { return top.windowHandle(); }
    // A point of the served region in window coordinates.
    QPoint at(int x, int y) const { return host->mapTo(&top, QPoint(x, y)); }

    void wheel(QPoint position)
    {
        // An angle delta of -120 is one notch of a common wheel, turned towards the user.
        // sendEvent delivers at once, so the counters can be checked right after the call.
        QWheelEvent event(position, top.mapToGlobal(position), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &event);
    }

    QWidget top;
    QWidget *host;
    QPushButton *button;
    WheelSink *list;
    QLineEdit *search;
    KeySink *sink;
    ReviewInput *input;
    QString keys;
    int wheels = 0;
    QList<QPoint> clicks;
    bool consumeKeys = true;
    bool consumeWheel = true;
};

TEST(ReviewInputTest, AConsumedKeyIsSwallowedARefusedOneGoesOn)
{
    Window w;
    QTest::keyClick(w.window(), Qt::Key_P, Qt::NoModifier);
    EXPECT_EQ(w.keys, QStringLiteral("p"));
    EXPECT_EQ(w.sink->typed, QString());

    w.consumeKeys = false;
    QTest::keyClick(w.window(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(w.keys, QStringLiteral("px"));
    // Only x arrives: the consumed p was dropped, not held back for later.
    EXPECT_EQ(w.sink->typed, QStringLiteral("x"));
}

TEST(ReviewInputTest, TypingIntoEditableTextIsNeverTakenOver)
{
    Window w;
    w.search->setFocus();
    QTest::keyClick(w.window(), Qt::Key_3, Qt::NoModifier, 0);
    // The handler would still consume, so the empty record shows that the key was never offered.
    EXPECT_EQ(w.keys, QString());
    EXPECT_EQ(w.search->text(), QStringLiteral("3"));

    // A read-only field takes no typing, so the key is offered.
    w.search->setReadOnly(true);
    QTest::keyClick(w.window(), Qt::Key_4, Qt::NoModifier);
    EXPECT_EQ(w.keys, QStringLiteral("4"));

    // Wheel and clicks are still offered while the field has focus.
    w.search->setReadOnly(false);
    w.wheel(w.at(100, 100));
    // This point is on the bare host, beside the button, which ends at x 89. The wheel above turns
    // over the list.
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(150, 20));
    EXPECT_EQ(w.wheels, 1);
    EXPECT_EQ(w.clicks.size(), 1);
}

TEST(ReviewInputTest, EveryKindOfEditableTextKeepsItsKeys)
{
    Window w;
    auto *editableCombo = new QComboBox(&w.top);
    editableCombo->setEditable(true);
    auto *readOnlyText = new QTextEdit(&w.top);
    readOnlyText->setReadOnly(true);
    const struct {
        const char *name;
        QWidget *widget;
        // True when the key belongs to the widget and must not be offered. The class alone does
        // not decide: a combo box keeps its keys only when editable, and a text edit loses them
        // when read-only.
        bool typing;
    } cases[] = {
        { "text edit", new QTextEdit(&w.top), true },
        { "plain text edit", new QPlainTextEdit(&w.top), true },
        { "spin box", new QSpinBox(&w.top), true },
        { "editable combo box", editableCombo, true },
        { "combo box", new QComboBox(&w.top), false },
        { "read-only text edit", readOnlyText, false },
    };
    for (const auto &c : cases) {
        c.widget->setGeometry(240, 200, 120, 40);
        // Children added to a window already on screen stay hidden until shown, and a hidden
        // widget cannot take the key. The cases share one rectangle, so each is hidden again after
        // its turn.
        c.widget->show();
        c.widget->setFocus();
        // Cleared for each row, or an earlier offered key would make a typing widget look as if it
        // had lost its key.
        w.keys.clear();
        QTest::keyClick(w.window(), Qt::Key_5, Qt::NoModifier);
        EXPECT_EQ(w.keys.isEmpty(), c.typing) << c.name;
        c.widget->hide();
    }
}

TEST(ReviewInputTest, AWindowAndADialogEachSeeOnlyTheirOwnKeys)
{
    Window w;
    // Not modal: a modal sheet would keep every key from the window anyway.
    QDialog dialog(&w.top);
    dialog.resize(200, 100);
    auto *region = new QWidget(&dialog);
    region->setGeometry(0, 0, 200, 100);
    QString dialogKeys;
    auto *input = new ReviewInput(region);
    input->setKeyboard([&dialogKeys](QKeyEvent &event) {
        dialogKeys += event.text();
        return true;
    });
    dialog.show();
    // Being exposed is enough here, since the keys are sent straight to a window handle and not to
    // whichever window is active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QTest::keyClick(dialog.windowHandle(), Qt::Key_Z, Qt::NoModifier);
    EXPECT_EQ(dialogKeys, QStringLiteral("z"));
    EXPECT_EQ(w.keys, QString());

    // Sent to the main window while the dialog is still open: its region must not see the key
    // although its handler consumes whatever it is offered.
    QTest::keyClick(w.window(), Qt::Key_U, Qt::NoModifier);
    EXPECT_EQ(dialogKeys, QStringLiteral("z"));
    EXPECT_EQ(w.keys, QStringLiteral("u"));
}

TEST(ReviewInputTest, AHiddenHostOrAHiddenAncestorIsOfferedNothing)
{
    Window w;
    w.host->hide();
    QTest::keyClick(w.window(), Qt::Key_P, Qt::NoModifier);
    w.host->show();

    // The host shown, its parent hidden.
    auto *outer = new QWidget(&w.top);
    // Covers the whole window, so the click at (5, 5) would fall inside the region if its parent
    // were visible.
    outer->setGeometry(0, 0, 400, 300);
    auto *inner = new QWidget(outer);
    inner->setGeometry(0, 0, 400, 300);
    bool called = false;
    auto *input = new ReviewInput(inner);
    // The assignment is also the return value, so a wrongly offered key would be recorded and
    // swallowed too.
    input->setKeyboard([&called](QKeyEvent &) { return called = true; });
    input->setMouseDown([&called](QMouseEvent &) {
        called = true;
        return false;
    });
    outer->hide();
    QTest::keyClick(w.window(), Qt::Key_Q, Qt::NoModifier);
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    EXPECT_FALSE(called);
    // By now the first host is visible again and consumes Q. P was sent while it was hidden, so it
    // went unoffered to the sink.
    EXPECT_EQ(w.keys, QStringLiteral("q"));
    EXPECT_EQ(w.sink->typed, QStringLiteral("p"));
}

TEST(ReviewInputTest, AWheelInsideIsSwallowedOnlyWhenConsumed)
{
    Window w;
    w.wheel(w.at(100, 100));
    EXPECT_EQ(w.wheels, 1);
    // The point lies over the list, so a turn here would mean that the consumed event had leaked
    // through.
    EXPECT_EQ(w.list->turns, 0);

    w.consumeWheel = false;
    w.wheel(w.at(100, 100));
    EXPECT_EQ(w.wheels, 2);
    EXPECT_EQ(w.list->turns, 1);

    // Outside the served region nothing is offered.
    w.wheel(QPoint(300, 250));
    // x 300 is beyond the host's last column, 219, so the count stays at 2.
    EXPECT_EQ(w.wheels, 2);
}

TEST(ReviewInputTest, AClickIsObservedAndStillReachesTheButton)
{
    Window w;
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    // (30, 20) is on the button, which spans x 10 to 89 and y 10 to 39 of the host.
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(30, 20));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(w.clicks, QList<QPoint>({ w.at(30, 20) }));

    // Minimum edges in, maximum edges out; right-button presses and clicks outside are not offered.
    w.clicks.clear();
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(0, 0));
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(199, 149));
    // The host is 200 by 150, so (199, 149) is its last point, while x 200 and y 150 each lie one
    // past it.
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(200, 100));
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(100, 150));
    QTest::mouseClick(w.window(), Qt::RightButton, Qt::NoModifier, w.at(100, 100));
    EXPECT_EQ(w.clicks, QList<QPoint>({ w.at(0, 0), w.at(199, 149) }));

    // A double click's second press is a press too.
    w.clicks.clear();
    QTest::mouseDClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(120, 20));
    EXPECT_EQ(w.clicks.size(), 2);
}

// A press the handler swallows takes its release along; when that release never reaches the window (the
// press opened a sheet, which blocks it), the next click is whole.
TEST(ReviewInputTest, ASwallowedPressTakesOnlyItsOwnRelease)
{
    Window w;
    bool swallow = true;
    // std::exchange returns the old flag and stores false, so setting swallow to true swallows
    // exactly one press. This handler replaces the recording one of Window.
    w.input->setMouseDown([&swallow](QMouseEvent &) { return std::exchange(swallow, false); });
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(30, 20));
    // The button must not click: it got neither the press nor the release that followed.
    EXPECT_EQ(clicked.size(), 0);
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(30, 20));
    EXPECT_EQ(clicked.size(), 1);

    swallow = true;
    // A press without its release. The click after it has a press of its own, which is refused, so
    // its release must reach the button and bring the count to 2.
    QTest::mousePress(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(30, 20));
    QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(30, 20));
    EXPECT_EQ(clicked.size(), 2);
}

TEST(ReviewInputTest, AShortcutOnAConsumedKeyStaysSilentOnARefusedOneFires)
{
    Window w;
    // Qt matches shortcuts before it delivers a key press, so handling the press alone would come
    // too late to keep this one silent.
    QShortcut shortcut(QKeySequence(Qt::Key_P), &w.top);
    QSignalSpy fired(&shortcut, &QShortcut::activated);

    QTest::keyClick(w.window(), Qt::Key_P, Qt::NoModifier);
    EXPECT_EQ(fired.size(), 0);
    EXPECT_EQ(w.keys, QStringLiteral("p"));
    EXPECT_EQ(w.sink->typed, QString());

    w.consumeKeys = false;
    QTest::keyClick(w.window(), Qt::Key_P, Qt::NoModifier);
    EXPECT_EQ(fired.size(), 1);
    EXPECT_EQ(w.keys, QStringLiteral("pp")); // offered once
    // Empty in both halves: first the handler consumed the key, then the shortcut did.
    EXPECT_EQ(w.sink->typed, QString());
}

TEST(ReviewInputTest, StoppingOrRemovingTheHostEndsTheWatch)
{
    Window w;
    w.input->stop();
    // Stopping a second time must be allowed and change nothing.
    w.input->stop();
    EXPECT_FALSE(w.input->watching());
    QTest::keyClick(w.window(), Qt::Key_P, Qt::NoModifier);
    EXPECT_EQ(w.keys, QString());
    // The host is still visible and the handler would consume, so only the stop explains why the
    // key got through.
    EXPECT_EQ(w.sink->typed, QStringLiteral("p"));

    Window v;
    // A QPointer turns null when its object is destroyed, so it can be tested after the host is
    // gone.
    const QPointer<ReviewInput> input = v.input;
    delete v.host;
    EXPECT_FALSE(input);
    QTest::keyClick(v.window(), Qt::Key_P, Qt::NoModifier);
    // The click lands where the host used to be.
    QTest::mouseClick(v.window(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(v.keys, QString());
}

TEST(ReviewInputTest, AHandlerMayCloseItsOwnView)
{
    Window w;
    w.input->setKeyboard([&w](QKeyEvent &) {
        // Deleting the host also destroys the input whose handler is running. Code that runs after
        // the handler returns must not touch the input, yet the true returned below still has to
        // swallow the key.
        delete w.host;
        return true;
    });
    QTest::keyClick(w.window(), Qt::Key_P, Qt::NoModifier);
    QTest::keyClick(w.window(), Qt::Key_X, Qt::NoModifier);
    // Only x: P was swallowed by the call that deleted the host, and X found nothing watching any
    // more.
    EXPECT_EQ(w.sink->typed, QStringLiteral("x"));
}

} // namespace
