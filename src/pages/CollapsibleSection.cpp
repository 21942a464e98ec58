/*
 * Shows or hides a content widget under a checkable button, whose checked state is the only record
 * of being open. Both a click and a direct call end in setExpanded(), which brings check mark,
 * chevron and content into line.
 */
#include "pages/CollapsibleSection.h"

#include "shell/PlainButton.h"
#include "shell/Symbols.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int chevronGap = 4; // between the chevron and the title

// The chevron, with the gap to the title after it.
QIcon chevron(bool open, const QColor &color, int side)
{
    // The pixmap is sized in device pixels but painted in logical ones: side 11 at ratio 2 gives
    // 30 x 22 pixels, with the chevron in the left 11 logical units and 4 left clear.
    const double ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap(QSize(side + chevronGap, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Symbols::paint(painter, open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        QRectF(0, 0, side, side), color);
    return QIcon(pixmap);
}

} // namespace

CollapsibleSection::CollapsibleSection(
    const QString &title, const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_disclosure(plainButton(title, font, color))
    , m_content(new QWidget)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_disclosure->setCheckable(true);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // QFontInfo gives a pixel size even for a font set in points. A 13 pixel font gives 11, a 9
    // pixel font the minimum of 8.
    const int side = std::max(8, QFontInfo(font).pixelSize() - 2);
    m_disclosure->setIconSize(QSize(side + chevronGap, side));
    connect(m_disclosure, &QToolButton::toggled, this, &CollapsibleSection::setExpanded);
    stack->addWidget(m_disclosure, 0, Qt::AlignLeft);
    stack->addWidget(m_content);
    // Needs the icon size set above, from which the chevron takes its side. It also hides the
    // content explicitly, or it would appear together with the section.
    setExpanded(false);
}

bool CollapsibleSection::expanded() const
{
    return m_disclosure->isChecked();
}

void CollapsibleSection::setExpanded(bool expanded)
{
    // isVisibleTo() leaves the section's own visibility out, so the comparison also works while
    // the section or its window is hidden.
    const bool changed = expanded != m_content->isVisibleTo(this);
    m_disclosure->setChecked(expanded);
    m_disclosure->setIcon(chevron(expanded, m_color, m_disclosure->iconSize().height()));
    m_content->setVisible(expanded);
    if (changed)
        emit expandedChanged(expanded);
}
