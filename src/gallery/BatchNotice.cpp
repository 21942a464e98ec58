/*
 * Shows a single row with a check mark and a text, and animates its opacity in and out. setNotice
 * compares the wanted state with m_shown and starts a fade only when the two differ; the fade's
 * finish handler reads m_shown again to decide whether the widget leaves its layout. The row
 * starts hidden at opacity 0.
 */
#include "gallery/BatchNotice.h"

#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>

namespace {

constexpr int spacing = 8;

} // namespace

BatchNotice::BatchNotice(QWidget *parent)
    : QWidget(parent)
    , m_text(new LinesLabel(textFont(TextStyle::caption, QFont::Medium), Colors::ink()))
    , m_effect(new QGraphicsOpacityEffect(this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("batch-notice"));
    m_text->setObjectName(QStringLiteral("batch-notice-text"));
    const int side = QFontMetrics(textFont(TextStyle::caption)).height();
    auto *mark = new QLabel;
    mark->setPixmap(
        Symbols::icon(QStringLiteral("checkmark.circle.fill"), Colors::mint(), side).pixmap(side, side));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(22, 0, 22, 6);
    row->setSpacing(spacing);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);

    m_effect->setOpacity(0);
    setGraphicsEffect(m_effect);
    m_fade->setDuration(fadeMs);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_effect->setOpacity(value.toDouble()); });
    // Both directions end here, so m_shown tells a finished fade-out from a finished fade-in.
    // Hiding earlier would collapse the row while its text is still visible.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            hide();
    });
    hide();
}

void BatchNotice::setNotice(const std::optional<QString> &notice)
{
    if (notice) {
        m_text->setText(*notice);
        setAccessibleName(*notice);
    }
    // A new text on a shown row replaces the old one without another fade, and clearing a cleared
    // row does nothing.
    if (notice.has_value() == m_shown)
        return;
    m_shown = notice.has_value();
    if (m_shown)
        show();
    fadeTo(m_shown ? 1 : 0);
}

QString BatchNotice::text() const
{
    return m_text->text();
}

double BatchNotice::opacity() const
{
    return isHidden() ? 0 : m_effect->opacity();
}

void BatchNotice::fadeTo(double opacity)
{
    // Starting from the current opacity lets a change in mid-fade turn round without a jump:
    // cleared at 0.4, it runs from 0.4 to 0.
    m_fade->stop();
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}
