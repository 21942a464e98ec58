/*
 * Lays out the paging controls and decision buttons of a comparison and passes presses on to the
 * state or its desk. The click handlers look up the pair when pressed, while `refresh` derives
 * visibility, enabled state and texts from the same sources. Only the constructor calls `refresh`
 * here; a press does not, so the owner has to call it whenever the position, the pair or a kept
 * state changes.
 */
#include "sheets/ComparisonActionBar.h"

#include "model/ManualChoice.h"
#include "sheets/ComparisonState.h"
#include "sheets/RetainedPairControls.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int spacing = 12;

// The button has no parent yet; the row layout gives it one when it is added.
ActionButton *button(const QString &text, const QString &objectName, bool prominent = false)
{
    auto *made = new ActionButton(text, prominent);
    made->setObjectName(objectName);
    return made;
}

} // namespace

ComparisonActionBar::ComparisonActionBar(ComparisonState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previous(button(QStringLiteral("上一张"), QStringLiteral("compare-previous")))
    , m_counter(plainLabel(
          QString(), monospacedDigitFont(textFont(TextStyle::callout).pixelSize()), Colors::muted()))
    , m_next(button(QStringLiteral("下一张"), QStringLiteral("compare-next")))
    , m_onlyLeft(button(QStringLiteral("只留左张"), QStringLiteral("compare-only-left")))
    , m_onlyRight(button(QStringLiteral("只留右张"), QStringLiteral("compare-only-right")))
    , m_both(button(QStringLiteral("两张都留"), QStringLiteral("compare-both")))
    , m_keepRight(button(QStringLiteral("保留右张"), QStringLiteral("compare-keep-right")))
    , m_swap(button(QString(), QStringLiteral("compare-swap"), true))
{
    m_previous->setSymbol(QStringLiteral("chevron.left"));
    m_next->setSymbol(QStringLiteral("chevron.right"));
    m_counter->setObjectName(QStringLiteral("compare-counter"));
    m_swap->setToolTip(QStringLiteral("交换这两张的保留状态（Shift+↩）"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *item : { static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_counter),
             static_cast<QWidget *>(m_next) })
        row->addWidget(item, 0, Qt::AlignVCenter);
    // Inside the similar-frame check its pairs are paged in place of the candidates.
    if (const std::optional<RetainedPairNavigation> &pairs = state.pairNavigation()) {
        // Created only at construction, so the state must already have its pair navigation when
        // the bar is made. `refresh` hides the candidate stepping by the same test.
        m_pairs = new RetainedPairControls(state.desk(), *pairs);
        row->addWidget(m_pairs, 0, Qt::AlignVCenter);
    }
    // The stretch pushes the decision buttons to the trailing edge, away from the paging.
    row->addStretch(1);
    for (ActionButton *item : { m_onlyLeft, m_onlyRight, m_both, m_keepRight, m_swap })
        row->addWidget(item, 0, Qt::AlignVCenter);

    // Each action reads the pair shown when it is pressed.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_state.move(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.move(+1); });
    // Wraps a decision into a click handler that passes the reference as left and the candidate as
    // right, and does nothing without a candidate. The decision is captured by value because the
    // handler outlives this constructor.
    const auto onPair = [this](auto decide) {
        return [this, decide] {
            if (const std::optional<QString> candidate = m_state.candidate())
                decide(m_state.comparison().reference, *candidate);
        };
    };
    connect(m_onlyLeft, &QAbstractButton::clicked, this,
        onPair([this](const QString &left, const QString &right) { m_state.keep(left, right, false); }));
    // The photo to keep comes first, so the two change places here; the last argument, true only
    // for the button that keeps both, tells whether the other one stays as well.
    connect(m_onlyRight, &QAbstractButton::clicked, this,
        onPair([this](const QString &left, const QString &right) { m_state.keep(right, left, false); }));
    connect(m_both, &QAbstractButton::clicked, this,
        onPair([this](const QString &left, const QString &right) { m_state.keep(left, right, true); }));
    connect(
        m_keepRight, &QAbstractButton::clicked, this, onPair([this](const QString &, const QString &right) {
            // Only the right photo's choice is edited; the left one is left as it is.
            m_state.desk().choices({ right }, ManualChoice::keep);
        }));
    connect(m_swap, &QAbstractButton::clicked, this, [this] { m_state.replace(); });
    // Sets the first visibility and the swap button's text, which was created empty.
    refresh();
}

void ComparisonActionBar::refresh()
{
    const PhotoComparison &comparison = m_state.comparison();
    const qsizetype count = comparison.candidates.size();
    // Paging through the similar-frame check's pairs takes the place of stepping through candidates.
    const bool stepping = !m_state.pairNavigation();
    m_previous->setVisible(stepping);
    m_counter->setVisible(stepping);
    m_next->setVisible(stepping);
    // Positions count from 0 and the counter from 1. With three candidates, position 0 shows "1 /
    // 3" with only the next button enabled, and position 2 shows "3 / 3" with only the previous
    // one, as 2 + 1 is not below 3.
    m_previous->setEnabled(m_state.position() > 0);
    m_next->setEnabled(m_state.position() + 1 < count);
    m_counter->setText(count > 0 ? QStringLiteral("%1 / %2").arg(m_state.position() + 1).arg(count)
                                 : QStringLiteral("0 张"));

    // A side the desk does not hold shows empty, and every decision on the pair would be refused:
    // offer none rather than buttons that do nothing.
    const std::optional<QString> shown = m_state.candidate();
    const auto &photos = m_state.desk().photos();
    // Becomes empty as soon as either photo is missing from the desk, and each visibility test
    // below then fails with it.
    const std::optional<QString> candidate
        = shown && photos.contains(comparison.reference) && photos.contains(*shown) ? shown : std::nullopt;
    const bool leftKept = m_state.kept(comparison.reference);
    const bool rightKept = candidate && m_state.kept(*candidate);
    // Keeping just one side is offered only while both are kept. If only the left one is kept,
    // this button, its counterpart and the keep-right button are hidden, leaving the button for
    // both and perhaps the swap.
    m_onlyLeft->setVisible(candidate && leftKept && rightKept);
    m_onlyRight->setVisible(candidate && leftKept && rightKept);
    m_both->setVisible(candidate.has_value());
    m_keepRight->setVisible(candidate && !leftKept && !rightKept);
    m_swap->setVisible(candidate && m_state.canReplace());
    // The text names the photo kept after the swap, which is the opposite of the one kept now.
    m_swap->setText(leftKept ? QStringLiteral("替换 · 保留右张") : QStringLiteral("替换 · 保留左张"));
}
