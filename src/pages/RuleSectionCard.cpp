#include "pages/RuleSectionCard.h"

#include "pages/RuleParts.h"
#include "shell/Colors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double radius = 11;

QString titleText(const QString &symbol, const QString &title)
{
    return symbol + QStringLiteral("  ") + title;
}

} // namespace

RuleSectionCard::RuleSectionCard(
    const QString &title, const QString &symbol, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_title(ruleLabel(titleText(symbol, title), TextStyle::subheadline, Colors::gold(), true))
{
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    m_title->setAccessibleName(title);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(13, 13, 13, 13);
    stack->setSpacing(9);
    stack->addWidget(m_title);
    stack->addWidget(content);
}

void RuleSectionCard::setTitle(const QString &title)
{
    m_title->setText(titleText(m_symbol, title));
    m_title->setAccessibleName(title);
}

QString RuleSectionCard::title() const
{
    return m_title->accessibleName();
}

void RuleSectionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Colors::edgeColor(), 1));
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.045f));
    painter.drawRoundedRect(bounds, radius - 0.5, radius - 0.5);
}
