#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class Spinner;

// One picture pane of the focus inspector, of a fixed size: black, clipped to a rounded rectangle with a
// hairline `edgeColor` border, the picture fitted whole and centred; over it, optionally, a box
// (normalised, origin bottom-left) outlined 2 pixels in `gold` inside its edge. Without a picture it shows
// a spinner over `message` while loading, else `message` in `muted` (nothing for an empty message).
//
// Thread contract: main thread.
class InspectorPane : public QWidget {
    Q_OBJECT

public:
    InspectorPane(QSize size, double cornerRadius, QWidget *parent = nullptr);

    const std::optional<QImage> &picture() const { return m_picture; }
    void setPicture(const std::optional<QImage> &picture);
    void setMark(const std::optional<QRectF> &box);
    // What shows without a picture.
    void setWaiting(bool loading, const QString &message);
    const QString &message() const { return m_message; }
    bool loading() const { return m_loading; }
    // Where the picture is drawn, in the pane's coordinates; empty without one.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius;
    std::optional<QImage> m_picture;
    std::optional<QRectF> m_mark;
    bool m_loading = false;
    QString m_message;
    Spinner *m_spinner;
    QLabel *m_text;
};
