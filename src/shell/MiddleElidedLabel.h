#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A one-line label for names and paths: the text as written (never markup), cut in the middle with an
// ellipsis when it is wider than the label, so that both its start and its end stay readable. It takes
// the width its layout gives it and asks for none of its own beyond a little; its accessible name and
// tooltip are the whole text.
//
// Thread contract: main thread, as every widget.
class MiddleElidedLabel : public QWidget {
    Q_OBJECT

public:
    MiddleElidedLabel(const QFont &font, const QColor &color, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};
