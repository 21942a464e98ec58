#include "pages/RuleParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

QString symbolGlyph(const char *name)
{
    static const std::pair<const char *, char16_t> glyphs[] = {
        { "square.stack.3d.up", u'\u274F' },
        { "sparkles", u'\u2726' },
        { "eye", u'\u25C9' },
        { "chart.bar.doc.horizontal", u'\u25A4' },
        { "list.bullet.rectangle", u'\u2630' },
        { "checkmark.seal", u'\u2714' },
        { "bird", u'\u2727' },
    };
    for (const auto &[symbol, glyph] : glyphs) {
        if (qstrcmp(symbol, name) == 0)
            return QString(QChar(glyph));
    }
    return {};
}

QLabel *ruleLabel(const QString &text, TextStyle style, const QColor &color, bool wrap)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(wrap);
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
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.08f));
    line->setPalette(palette);
    return line;
}

void refill(QComboBox *box, const QList<std::pair<QString, QVariant>> &options, const QVariant &current)
{
    const QSignalBlocker blocker(box);
    bool same = box->count() == options.size();
    for (qsizetype i = 0; same && i < options.size(); ++i)
        same = box->itemText(int(i)) == options[i].first && box->itemData(int(i)) == options[i].second;
    if (!same) {
        box->clear();
        for (const auto &[title, value] : options)
            box->addItem(title, value);
    }
    box->setCurrentIndex(box->findData(current));
}
