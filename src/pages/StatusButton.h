#pragma once

#include "model/GalleryStatus.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

class MainView;
class QMimeData;

// The look of a status in the review sidebar: its title, symbol and colour (a `Colors` role).
struct StatusLook {
    QString title;
    QString symbol;
    QColor color;
};
StatusLook statusLook(GalleryStatus status);

// One status row of the review sidebar, painted: the status's symbol in its colour, the title and, at the
// trailing edge, how many photos the status stands for (in the user's locale, monospaced digits). The
// selected row's title is semibold, its count in the status colour, and it lies on the colour at 13 %.
// It is checked exactly while selected; its object name is "status-" and the status's stored text, its
// accessible name the title.
//
// A click clears the gallery's facet, search and coverage filters and then shows the status, also when it
// is shown already. Photo cards dropped on it are decided or starred (`StatusDrop`); a drop it refuses is
// refused already when the drag enters, and it shows no highlight either way.
//
// Thread contract: main thread. It reads the workspace only when told (`setState`) and on a drop.
class StatusButton : public QAbstractButton {
    Q_OBJECT

public:
    StatusButton(MainView &view, GalleryStatus status, QWidget *parent = nullptr);

    GalleryStatus status() const { return m_status; }
    // Shows the row selected or not, with `count` photos.
    void setState(bool selected, int count);
    const QString &countText() const { return m_count; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only `setState` changes the checked state: a click asks for the status, it does not toggle it.
    void nextCheckState() override { }
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QSet<QString> dropped(const QMimeData &data) const;
    // Accepts a drag that a drop would act on, and refuses any other.
    void answerDrag(QDragMoveEvent *event) const;

    MainView &m_view;
    GalleryStatus m_status;
    StatusLook m_look;
    QString m_count;
};
