/*
 * Wraps the painted star row in a widget that takes clicks and shows tooltips, and exposes the
 * stars to assistive technology. A press remembers a star, a release on the same star goes through
 * `click`, and the callback receives the new choice; an accessible press enters at `click` too.
 * The shown rating changes only through `setRating`, so the callback's owner must call it for the
 * stars to follow.
 */
#include "gallery/RatingControl.h"

#include "gallery/RatingStars.h"
#include "shell/PaintedAccessibility.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>

RatingControl::RatingControl(int rating, Apply apply, QWidget *parent)
    : QWidget(parent)
    , m_rating(std::clamp(rating, 0, RatingStars::count))
    , m_apply(std::move(apply))
{
    installRatingAccessibility();
    setAccessibleName(RatingStars::name(m_rating));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RatingControl::setRating(int rating)
{
    rating = std::clamp(rating, 0, RatingStars::count);
    if (rating == m_rating)
        return;
    m_rating = rating;
    // The accessible name spells out the rating, so it has to change together with `m_rating`.
    setAccessibleName(RatingStars::name(m_rating));
    update();
}

void RatingControl::click(int star)
{
    if (star < 1 || star > RatingStars::count || !m_apply)
        return;
    // With rating 3, star 3 reports 0 and star 5 reports 5; `m_rating` itself stays as it was.
    m_apply(RatingStars::choice(m_rating, star));
}

QSize RatingControl::sizeHint() const
{
    return RatingStars::size().toSize();
}

void RatingControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RatingStars::paint(painter, QPointF(0, 0), m_rating, m_pressedStar, m_pressedStar ? 1 : 0);
}

void RatingControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // 0 stands for no star, which works because stars count from 1. A press in the gap between
    // stars lands here too.
    m_pressedStar = RatingStars::starAt(QPointF(0, 0), event->position()).value_or(0);
    update();
}

void RatingControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Cleared wherever the release happens, so the pressed look can't stick. Pressing star 3 and
    // releasing on star 4 reports nothing.
    const int pressed = std::exchange(m_pressedStar, 0);
    update();
    if (pressed && RatingStars::starAt(QPointF(0, 0), event->position()) == pressed)
        click(pressed);
}

bool RatingControl::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto star = RatingStars::starAt(QPointF(0, 0), help->pos()))
            QToolTip::showText(help->globalPos(), RatingStars::toolTip(m_rating, *star), this,
                RatingStars::starRect(QPointF(0, 0), *star).toRect());
        else
            QToolTip::hideText();
        // Handled even when no star is hit, which keeps the widget's default tooltip handling from
        // running.
        return true;
    }
    return QWidget::event(event);
}

namespace {

// The five stars, each a button named "k 星", selected on the current rating, pressed as a click.
class StarParts : public PaintedParts {
public:
    explicit StarParts(RatingControl *control)
        : m_control(control)
    {
    }

    int count() const override { return m_control ? RatingStars::count : 0; }

    PaintedPart part(int index) const override
    {
        const int star = index + 1;
        // Part indexes start at 0 and stars at 1. The rectangle is local to the widget and is
        // mapped to the screen below.
        const QRect local = RatingStars::starRect(QPointF(0, 0), star).toRect();
        PaintedPart part { .key = QString::number(star),
            .role = QAccessible::Button,
            .name = RatingStars::starName(star),
            .description = m_control ? RatingStars::toolTip(m_control->rating(), star) : QString(),
            .rect = m_control ? QRect(m_control->mapToGlobal(local.topLeft()), local.size()) : QRect(),
            .actions = { QAccessibleActionInterface::pressAction() } };
        part.state.selectable = true;
        part.state.selected = m_control && m_control->rating() == star;
        return part;
    }

    int indexOf(const QString &key) const override
    {
        // Text that isn't a number converts to 0, fails the range test and gives −1.
        const int star = key.toInt();
        return m_control && star >= 1 && star <= RatingStars::count ? star - 1 : -1;
    }

    void act(int index, const QString &) override
    {
        if (m_control)
            m_control->click(index + 1);
    }

private:
    // Becomes null when the widget is destroyed; the methods check it, so parts that outlive the
    // control report a count of 0 and ignore actions.
    QPointer<RatingControl> m_control;
};

} // namespace

void installRatingAccessibility()
{
    // The cast relies on this factory receiving only `RatingControl` widgets.
    installPaintedAccessibility("RatingControl", QAccessible::Grouping, [](QWidget *widget) {
        return std::unique_ptr<PaintedParts>(new StarParts(static_cast<RatingControl *>(widget)));
    });
}
