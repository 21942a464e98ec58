/*
 * Builds the labels, layouts and divider of the rules cards, and refills drop-downs quietly. The
 * widgets and ownerless layouts come back without a parent, so the caller must place them in a
 * layout.
 */
#include "pages/RuleParts.h"

#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/Symbols.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalBlocker>

QWidget *withSymbol(const QString &symbol, const QColor &color, QWidget *label, int spacing)
{
    // Measured now, so the label needs its final font before the call. A cap height of 9 gives a
    // 13-pixel symbol.
    const int pixels = QFontMetrics(label->font()).capHeight() + 4;
    auto *mark = new QLabel;
    mark->setPixmap(Symbols::icon(symbol, color, pixels).pixmap(pixels, pixels));
    // One text line high and aligned to the top, so the symbol stays beside the first line when
    // the label wraps.
    mark->setFixedSize(pixels, QFontMetrics(label->font()).height());
    auto *row = new QWidget;
    QHBoxLayout *line = ruleRow(spacing, row);
    line->addWidget(mark, 0, Qt::AlignTop);
    line->addWidget(label, 1);
    return row;
}

QLabel *ruleLabel(const QString &text, TextStyle style, const QColor &color)
{
    return plainLabel(text, textFont(style), color);
}

LinesLabel *ruleText(const QString &text, TextStyle style, const QColor &color)
{
    auto *label = new LinesLabel(style, color, LinesLabel::allLines);
    label->setText(text);
    return label;
}

QVBoxLayout *ruleStack(int spacing, QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *ruleRow(int spacing, QWidget *owner)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget *ruleDivider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain widget does not paint its palette's Window colour without this.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.08f));
    line->setPalette(palette);
    return line;
}

void refill(QComboBox *box, const QList<std::pair<QString, QVariant>> &options, const QVariant &current)
{
    const QSignalBlocker blocker(box);
    // Titles and values must both match in order; a changed value under an unchanged title also
    // rebuilds the list.
    bool same = box->count() == options.size();
    for (qsizetype i = 0; same && i < options.size(); ++i)
        same = box->itemText(int(i)) == options[i].first && box->itemData(int(i)) == options[i].second;
    if (!same) {
        box->clear();
        for (const auto &[title, value] : options)
            box->addItem(title, value);
    }
    // findData gives -1 for a value not among the options, which leaves the box with nothing
    // selected.
    box->setCurrentIndex(box->findData(current));
}
