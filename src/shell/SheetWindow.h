#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Follows the window a sheet stands over (its parent's window, none without a parent), for a sheet that
// sizes itself by it: `fit` runs when the sheet shows, after the window is looked up again, and whenever
// that window resizes.
//
// Owned by the sheet. Thread contract: main thread.
class SheetWindow : public QObject {
public:
    SheetWindow(QWidget &sheet, std::function<void()> fit);

    // The window the sheet stood over when it last showed; null before, or without a parent.
    QWidget *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_sheet;
    std::function<void()> m_fit;
    QPointer<QWidget> m_window;
};
