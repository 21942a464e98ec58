/*
 * Keeps the coverage rows last presented and derives a menu title, a shortfall line and the menu's
 * entries from them. present() sets the title and the line at once, while the entries come from
 * rowTexts() through a callback given to the menu button.
 */
#include "sheets/MomentSummary.h"

#include "shell/ActionText.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>

namespace {

const QString noMoments = QStringLiteral("项目暂无已识别或指定的婚礼环节");

} // namespace

MomentSummary::MomentSummary(QWidget *parent)
    : QWidget(parent)
    , m_menu(new MenuButton(
          DeliveryTexts::momentMenuTitle({}), textFont(TextStyle::callout), MenuButton::Size::small))
    , m_shortfall(new LinesLabel(TextStyle::caption, Colors::gold()))
{
    setObjectName(QStringLiteral("delivery-moments"));
    m_menu->setObjectName(QStringLiteral("delivery-moments-menu"));
    m_shortfall->setObjectName(QStringLiteral("delivery-moments-shortfall"));
    setToolTip(QStringLiteral("按本次导出照片的环节标签统计。同一张 JPG 和 RAW 配对计一张。"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_menu, 0, Qt::AlignVCenter);
    row->addWidget(m_shortfall, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The callback reads the stored rows when it runs, so present() does not have to set it again.
    m_menu->setRows([this](Menu &menu) {
        for (const QString &text : rowTexts())
            menu.addAction(literalActionText(text))->setEnabled(false);
    });
    // Starts from the state without rows, so title and shortfall line are consistent before the
    // first real call.
    present({}, false);
}

void MomentSummary::present(const QList<DeliveryMomentRow> &rows, bool fullDelivery)
{
    m_rows = rows;
    m_fullDelivery = fullDelivery;
    m_menu->setTitle(DeliveryTexts::momentMenuTitle(rows));
    const std::optional<QString> shortfall = DeliveryTexts::shortfallText(rows, fullDelivery);
    // Without a shortfall the text is cleared as well as hidden, so no earlier count stays in the
    // label.
    m_shortfall->setText(shortfall.value_or(QString()));
    m_shortfall->setVisible(shortfall.has_value());
}

QStringList MomentSummary::rowTexts() const
{
    // An empty list still yields one line, so the menu explains itself instead of opening with no
    // entries.
    if (m_rows.isEmpty())
        return { noMoments };
    QStringList texts;
    for (const DeliveryMomentRow &row : m_rows)
        texts.append(DeliveryTexts::momentRowText(row, m_fullDelivery));
    return texts;
}
