/*
 * Builds the row that pages between pairs and undoes the last review edit. Paging clicks go to the
 * navigation's `move`, undo clicks straight to `Desk`. After construction only the undo button
 * changes: `Desk`'s signals request `m_update`, which runs `refresh`.
 */
#include "sheets/RetainedPairControls.h"

#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int spacing = 12;

QPushButton *button(const QString &text, const QString &objectName)
{
    auto *made = new QPushButton(text);
    made->setObjectName(objectName);
    // Return belongs to the sheet's keys, never to a button that happens to have the focus.
    made->setAutoDefault(false);
    return made;
}

} // namespace

// Shared with `ReviewBlock`, so that both undo buttons follow the same rule.
bool canUndoReviewEdit(const Desk &desk)
{
    return !desk.busy() && !desk.recentEdits.isEmpty();
}

// `navigation` is moved from, so the counter reads `m_navigation`, which is declared, and
// therefore initialised, before it. Index 0 of 3 reads "第 1 / 3 对".
RetainedPairControls::RetainedPairControls(Desk &desk, RetainedPairNavigation navigation, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_navigation(std::move(navigation))
    , m_update(this, [this] { refresh(); })
    , m_previous(button(QStringLiteral("上一对"), QStringLiteral("retained-pair-previous")))
    , m_counter(
          plainLabel(QStringLiteral("第 %1 / %2 对").arg(m_navigation.index + 1).arg(m_navigation.count),
              monospacedDigitFont(textFont(TextStyle::callout).pixelSize()), Colors::muted()))
    , m_next(button(QStringLiteral("下一对"), QStringLiteral("retained-pair-next")))
    , m_undo(button(QStringLiteral("撤销"), QStringLiteral("retained-pair-undo")))
{
    m_counter->setObjectName(QStringLiteral("retained-pair-counter"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *item : { static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_counter),
             static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_undo) })
        row->addWidget(item, 0, Qt::AlignVCenter);

    // At index 2 of 3, 2 + 1 is not below 3, so "下一对" is off; with a count of 0 both are off.
    m_previous->setEnabled(m_navigation.index > 0);
    m_next->setEnabled(m_navigation.index + 1 < m_navigation.count);
    const auto step = [this](int by) {
        return [this, by] {
            // Calling an empty `std::function` would throw, so a navigation without `move` ignores
            // the click.
            if (m_navigation.move)
                m_navigation.move(by);
        };
    };
    connect(m_previous, &QPushButton::clicked, this, step(-1));
    connect(m_next, &QPushButton::clicked, this, step(+1));
    connect(m_undo, &QPushButton::clicked, &desk, &Desk::undoReviewEdit);
    for (auto changed : { &Desk::busyChanged, &Desk::jobChanged })
        connect(&desk, changed, this, [this] { m_update.request(); });
    // The signals report later changes only; the first state has to be read here.
    refresh();
}

void RetainedPairControls::refresh()
{
    m_undo->setEnabled(canUndoReviewEdit(m_desk));
}
