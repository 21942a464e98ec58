#include "pages/RuleSectionCard.h"

#include "pages/RuleParts.h"
#include "shell/Colors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double radius = 11;

} // namespace

RuleSectionCard::RuleSectionCard(
    const QString &title, const QString &symbol, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_title(ruleLabel(title, TextStyle::subheadline, Colors::gold(), true))
{
    QFont font = m_title->font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    QVBoxLayout *stack = ruleStack(9, this);
    stack->setContentsMargins(13, 13, 13, 13);
    stack->addWidget(withSymbol(symbol, Colors::gold(), m_title, 5));
    stack->addWidget(content);
}

void RuleSectionCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString RuleSectionCard::title() const
{
    return m_title->text();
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
