#pragma once

#include "shell/TextStyle.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A plain-text label of at most `maxLines` lines that wraps to its width and ends in an ellipsis when
// the text does not fit: names, paths and messages are shown as they are, never as markup. Its accessible
// name is the whole text. It wraps as `wrappedLines` does: a lone last letter never stands on a line of
// its own. Marks no face draws at text size (`TextMarks`: ↩, ⚡) are painted as symbols.
//
// Thread contract: main thread.
class LinesLabel : public QWidget {
    Q_OBJECT

public:
    // As many lines as the text needs at the label's width.
    static constexpr int allLines = 1000;

    LinesLabel(const QFont &font, const QColor &color, int maxLines = 1, QWidget *parent = nullptr);
    LinesLabel(TextStyle style, const QColor &color, int maxLines = 1, QWidget *parent = nullptr)
        : LinesLabel(textFont(style), color, maxLines, parent)
    {
    }

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    // How each line stands in the label's width: leading (the default), centred or trailing.
    void setAlignment(Qt::Alignment alignment);
    // The lines drawn at the current width.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
    int m_maxLines;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
