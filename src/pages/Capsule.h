#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

// A short text on a filled capsule, optionally outlined: the chips and tags of the start page. Its size
// is the text's plus the padding; the text is plain and stays on one line.
//
// Thread contract: main thread, as every widget.
class Capsule : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QFont font;
        QColor text;
        QColor fill;
        std::optional<QColor> outline; // stroked inside, 1 wide
        int paddingX = 10;
        int paddingY = 4;
    };

    Capsule(const QString &text, const Look &look, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Look m_look;
};
