/*
 * Draws a push button by hand and sizes it from the same font, padding and symbol measure it is
 * drawn with. The widget holds the label, symbols, colour and press progress and passes them to
 * two free functions, one that measures and one that paints, which work without a widget. The
 * pressed and released signals start an animation; its value becomes the press progress and each
 * change repaints. Changing the symbol or the symbol-only state also asks the layout to measure
 * again.
 */
#include "shell/ActionButton.h"

#include "shell/ActionStyle.h"
#include "shell/RoundedCard.h"
#include "shell/Symbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

ActionButton::ActionButton(const QString &text, bool prominent, QWidget *parent)
    : QAbstractButton(parent)
    , m_prominent(prominent)
    , m_animation(new QVariantAnimation(this))
{
    setText(text);
    setFont(ActionStyle::font());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_animation->setDuration(ActionStyle::pressAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // The one place that writes `m_press`; painting only reads it.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_press = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animatePress(true); });
    connect(this, &QAbstractButton::released, this, [this] { animatePress(false); });
    // `setProminent` returns early for an unchanged value, so the first shadow has to be made
    // here.
    updateShadow();
}

void ActionButton::setProminent(bool prominent)
{
    if (prominent == m_prominent)
        return;
    m_prominent = prominent;
    updateShadow();
    update();
}

namespace {

// The symbol before a label is as tall as the font's pixel size, and this far from the text.
constexpr double symbolGap = 6;

} // namespace

void ActionButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void ActionButton::setSymbolOnly(bool symbolOnly)
{
    // A request for the symbol alone counts as false while both symbols are empty, so set a symbol
    // before calling this.
    symbolOnly = symbolOnly && !(m_symbol.isEmpty() && m_compactSymbol.isEmpty());
    if (symbolOnly == m_symbolOnly)
        return;
    m_symbolOnly = symbolOnly;
    updateGeometry();
    update();
}

QString ActionButton::shownSymbol() const
{
    // The compact symbol stands in only while the symbol shows alone and the button has none of
    // its own; beside a label it does not appear.
    return m_symbolOnly && m_symbol.isEmpty() ? m_compactSymbol : m_symbol;
}

QString ActionButton::shownToolTip() const
{
    if (!m_symbolOnly)
        return toolTip();
    return toolTip().isEmpty() ? text() : text() + QLatin1Char('\n') + toolTip();
}

bool ActionButton::event(QEvent *event)
{
    // The base class would show the plain `toolTip()`, which lacks the label, so this case is
    // answered here and reported as handled.
    if (event->type() == QEvent::ToolTip && m_symbolOnly) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), shownToolTip(), this);
        return true;
    }
    return QAbstractButton::event(event);
}

void ActionButton::setForeground(const std::optional<QColor> &color)
{
    m_foreground = color;
    update();
}

void ActionButton::setContentAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize ActionButton::sizeHint() const
{
    return sizeHintFor(m_symbolOnly);
}

QSize ActionButton::sizeHintFor(bool symbolOnly) const
{
    // Makes the same choice as `shownSymbol`, but for the mode asked about instead of the current
    // one, so a caller can compare both sizes before switching.
    const QString symbol = symbolOnly && m_symbol.isEmpty() ? m_compactSymbol : m_symbol;
    const bool alone = symbolOnly && !symbol.isEmpty();
    const QSizeF size = actionButtonSize(alone ? QString() : text(), font(), symbol);
    // Rounded up, since a size cut to whole pixels could clip the last fraction of the label.
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize ActionButton::minimumSizeHint() const
{
    // The minimum is the preferred size, so a layout that respects it does not squeeze the label.
    return sizeHint();
}

void ActionButton::animatePress(bool down)
{
    m_animation->stop();
    // Starts from the present progress: a release at 0.5 runs from 0.5 back to 0 instead of
    // jumping to 1 first.
    m_animation->setStartValue(m_press);
    m_animation->setEndValue(down ? 1.0 : 0.0);
    m_animation->start();
}

// The prominent look's soft shadow falls outside the button; an effect may draw there, a paint event
// may not.
void ActionButton::updateShadow()
{
    const std::optional<ActionStyle::Shadow> shadow = ActionStyle::look(m_prominent).shadow;
    if (!shadow) {
        setGraphicsEffect(nullptr);
        return;
    }
    // The widget owns its effect, and installing another one, or null, deletes the one before.
    // That is why no pointer to it is kept.
    auto *effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(shadow->color);
    effect->setBlurRadius(shadow->blurRadius);
    effect->setOffset(shadow->offset);
    setGraphicsEffect(effect);
}

void ActionButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(event);
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintActionButton(painter, QRectF(rect()), m_prominent, m_symbolOnly ? QString() : text(), font(),
        shownSymbol(), isEnabled(), m_press, m_foreground, m_alignment);
}

QSizeF actionButtonSize(const QString &text, const QFont &font, const QString &symbol)
{
    const QFontMetricsF metrics(font);
    const QMarginsF padding = ActionStyle::padding();
    // With a 13-pixel font a symbol adds 13 alone and 13 + 6 = 19 before a label. The font must be
    // sized in pixels, as `pixelSize` returns −1 for one sized in points.
    const double symbolWidth = symbol.isEmpty() ? 0 : font.pixelSize() + (text.isEmpty() ? 0 : symbolGap);
    // Splitting an empty text still gives one empty line, so a symbol alone keeps the height of a
    // one-line label.
    const QStringList lines = text.split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return { symbolWidth + widest + padding.left() + padding.right(),
        metrics.height() * lines.size() + padding.top() + padding.bottom() };
}

void paintActionButton(QPainter &painter, const QRectF &bounds, bool prominent, const QString &text,
    const QFont &font, const QString &symbol, bool enabled, double pressed,
    const std::optional<QColor> &foreground, Qt::Alignment alignment)
{
    const ActionStyle::Look look = ActionStyle::look(prominent);
    const QColor ink = foreground.value_or(look.foreground);
    const bool leading = alignment & Qt::AlignLeft;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's present opacity, so a fade set by the caller stays in force.
    painter.setOpacity(painter.opacity() * ActionStyle::opacity(enabled, pressed));

    const double scale = ActionStyle::scale(pressed);
    // Moves the centre to the origin, scales there and moves back, so the face shrinks about its
    // middle and not towards a corner.
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());

    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, look.fillTop);
    fill.setColorAt(1, look.fillBottom);
    paintRoundedCard(
        painter, bounds, ActionStyle::cornerRadius, fill, QPen(look.border, ActionStyle::borderWidth));

    painter.setPen(ink);
    painter.setFont(font);
    if (symbol.isEmpty()) {
        painter.drawText(leading ? bounds.adjusted(ActionStyle::padding().left(), 0, 0, 0) : bounds,
            (leading ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, text);
    } else {
        // Symbol and label together, centred or after the leading padding.
        const double side = font.pixelSize();
        // A symbol alone has no gap after it.
        const double content
            = side + (text.isEmpty() ? 0 : symbolGap + QFontMetricsF(font).horizontalAdvance(text));
        // Centred in bounds 100 wide from 0, a symbol of 13 and a label of 40 make 59, so the
        // symbol starts at 50 − 29.5 = 20.5 and the label at 39.5.
        const double left
            = leading ? bounds.left() + ActionStyle::padding().left() : bounds.center().x() - content / 2;
        Symbols::paint(painter, symbol, QRectF(left, bounds.center().y() - side / 2, side, side), ink);
        painter.drawText(QRectF(left + side + symbolGap, bounds.top(),
                             bounds.right() - left - side - symbolGap, bounds.height()),
            Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    // Gives the caller back its own transform, opacity, pen and font.
    painter.restore();
}
