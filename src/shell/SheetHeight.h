#pragma once

#include <QObject>

#include <optional>

class QScrollArea;
class QWidget;
class SheetWindow;

// Keeps a sheet of a fixed width exactly as tall as its content, following it as lines come and go, and
// within the window it stands over: a scrolling part of the sheet (an area over its content) shows its
// whole content while the window has room, and gives up height, down to `least`, while the sheet would
// otherwise stand out of the window less `margin` above and below.
//
// Made once per sheet, owned by it; it acts when the sheet shows, when its layout asks, and when the
// window resizes.
//
// Thread contract: main thread.
class SheetHeight : public QObject {
public:
    struct ScrollingPart {
        QScrollArea *area = nullptr;
        QWidget *content = nullptr;
        int least = 0;
    };
    static constexpr int margin = 24;

    SheetHeight(QWidget &sheet, int width, std::optional<ScrollingPart> part = std::nullopt);

    // Sets the heights now.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_sheet;
    int m_width;
    std::optional<ScrollingPart> m_part;
    SheetWindow *m_window;
};
