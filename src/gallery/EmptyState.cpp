/*
 * Chooses the symbol and the words for a gallery without photos and shows them in a centred
 * column. emptyStateTexts decides from its arguments alone and touches no widget; setTexts then
 * copies the result into the widgets and hides the rows that have no text. The clear button acts
 * on the desk directly, so the texts change when the owner calls setTexts again.
 */
#include "gallery/EmptyState.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Symbols.h"
#include "workspace/Desk.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int symbolSize = 32;
constexpr int spacing = 11;
constexpr int maximumTextWidth = 520;

// Without a default label the compiler can warn when a new status has no symbol here; the empty
// string is for a value outside the enum.
QString symbolOf(GalleryStatus filter)
{
    switch (filter) {
    case GalleryStatus::keep:
        return QStringLiteral("checkmark.circle");
    case GalleryStatus::exclude:
        return QStringLiteral("minus.circle");
    case GalleryStatus::review:
        return QStringLiteral("questionmark.circle");
    case GalleryStatus::starred:
        return QStringLiteral("star");
    case GalleryStatus::all:
        return QStringLiteral("square.grid.2x2");
    case GalleryStatus::burst:
        return QStringLiteral("square.on.square");
    case GalleryStatus::similar:
        return QStringLiteral("rectangle.on.rectangle");
    }
    return {};
}

// The label has no parent yet; adding it to the column of the constructor gives it one.
LinesLabel *centred(TextStyle style, const QColor &color)
{
    auto *label = new LinesLabel(style, color, LinesLabel::allLines);
    label->setAlignment(Qt::AlignHCenter);
    label->setMaximumWidth(maximumTextWidth);
    return label;
}

} // namespace

EmptyStateTexts emptyStateTexts(GalleryStatus filter, bool projectHasBursts, const QStringList &chips)
{
    EmptyStateTexts texts { .symbol = symbolOf(filter) };
    // The burst heading wins over the chips' heading, but the conditions are still added below: no
    // bursts and one chip give the burst texts, that chip's title and the clear button.
    if (filter == GalleryStatus::burst && !projectHasBursts) {
        texts.heading = QStringLiteral("没有检测到可靠的连拍节奏");
        texts.hint = QStringLiteral("可以切到「相似画面」检查隔一段时间拍摄的相近照片。");
    } else {
        texts.heading = chips.isEmpty() ? QStringLiteral("此视图没有照片") : QStringLiteral("没有照片符合当前筛选条件");
    }
    if (!chips.isEmpty()) {
        texts.conditions = QStringLiteral("当前条件：") + chips.join(QStringLiteral(" · "));
        texts.clearable = true;
    }
    return texts;
}

EmptyState::EmptyState(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_symbol(new QLabel)
    , m_heading(centred(TextStyle::headline, Colors::ink()))
    , m_hint(centred(TextStyle::caption, Colors::muted()))
    , m_conditions(centred(TextStyle::callout, Colors::muted()))
    , m_clear(new ActionButton(QStringLiteral("清除筛选条件")))
{
    setObjectName(QStringLiteral("gallery-empty"));
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setAccessibleName(QString());
    auto *column = new QVBoxLayout(this);
    column->setSpacing(spacing);
    // Equal stretches above and below keep the rows in the middle of the height.
    column->addStretch(1);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_heading, 0, Qt::AlignHCenter);
    column->addWidget(m_hint, 0, Qt::AlignHCenter);
    column->addWidget(m_conditions, 0, Qt::AlignHCenter);
    column->addWidget(m_clear, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_clear, &ActionButton::clicked, &desk, &Desk::clearGalleryFilters);
}

void EmptyState::setTexts(const EmptyStateTexts &texts)
{
    // Before the first call m_texts holds default values. The heading, still empty then, lets that
    // call through even if the texts equal them.
    if (texts == m_texts && !m_heading->text().isEmpty())
        return;
    m_texts = texts;
    m_symbol->setPixmap(Symbols::icon(texts.symbol, Colors::muted(), symbolSize).pixmap(symbolSize, symbolSize));
    m_heading->setText(texts.heading);
    m_hint->setText(texts.hint.value_or(QString()));
    // A hidden row takes no room in the layout, so the others close up.
    m_hint->setVisible(texts.hint.has_value());
    m_conditions->setText(texts.conditions.value_or(QString()));
    m_conditions->setVisible(texts.conditions.has_value());
    m_clear->setVisible(texts.clearable);
}
