#include "gallery/RatingControl.h"

#include "gallery/RatingStars.h"

#include <QAccessibleWidget>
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
    setAccessibleName(RatingStars::name(m_rating));
    update();
}

void RatingControl::click(int star)
{
    if (star < 1 || star > RatingStars::count || !m_apply)
        return;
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
    m_pressedStar = RatingStars::starAt(QPointF(0, 0), event->position()).value_or(0);
    update();
}

void RatingControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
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
        return true;
    }
    return QWidget::event(event);
}

namespace {

// One star of a rating control: a button named "k 星", selected on the current rating.
class StarAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StarAccessible(RatingControl *control, int star)
        : m_control(control)
        , m_star(star)
    {
    }

    bool isValid() const override { return m_control; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_control.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return RatingStars::starName(m_star);
        if (kind == QAccessible::Description && m_control)
            return RatingStars::toolTip(m_control->rating(), m_star);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_control)
            return {};
        const QRect local = RatingStars::starRect(QPointF(0, 0), m_star).toRect();
        return QRect(m_control->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = m_control && m_control->rating() == m_star;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_control)
            m_control->click(m_star);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<RatingControl> m_control;
    int m_star;
};

class RatingAccessible : public QAccessibleWidget {
public:
    explicit RatingAccessible(RatingControl *control)
        : QAccessibleWidget(control, QAccessible::Grouping)
    {
    }

    ~RatingAccessible() override
    {
        for (QAccessible::Id id : m_stars) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return RatingStars::count; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= RatingStars::count)
            return nullptr;
        if (!m_stars[index])
            m_stars[index] = QAccessible::registerAccessibleInterface(
                new StarAccessible(static_cast<RatingControl *>(widget()), index + 1));
        return QAccessible::accessibleInterface(m_stars[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < RatingStars::count; ++i) {
            if (m_stars[i] && QAccessible::accessibleInterface(m_stars[i]) == child)
                return i;
        }
        return -1;
    }

private:
    mutable QAccessible::Id m_stars[RatingStars::count] {};
};

QAccessibleInterface *ratingFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("RatingControl") && object && object->isWidgetType())
        return new RatingAccessible(static_cast<RatingControl *>(object));
    return nullptr;
}

} // namespace

void installRatingAccessibility()
{
    static const bool installed = (QAccessible::installFactory(ratingFactory), true);
    Q_UNUSED(installed);
}
