#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One line of plain text that gives way to its neighbours: narrower than its text, it ends in "…" and
// shows the whole text as its tooltip.
//
// Thread contract: main thread, as every widget.
class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    ElidedLabel(const QFont &font, const QColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateTooltip();

    QString m_text;
    QColor m_color;
};
