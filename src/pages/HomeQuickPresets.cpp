/*
 * Turns a fixed table of presets into a grid of cards, one per entry. A click emits `chosen` with
 * the card's shooting type and does nothing else; choosing folders is left to whoever listens.
 * `m_cards` is filled in table order, so an index means the same preset in both lists, which
 * `card` depends on. The cards are disabled together while `Desk` is busy.
 */
#include "pages/HomeQuickPresets.h"

#include "model/EnumText.h"
#include "pages/CardButton.h"
#include "shell/PlainLabel.h"
#include "pages/SymbolTile.h"
#include "shell/Colors.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One preset: its symbol on a gold square, title and subtitle, and an arrow; the whole card clicks.
class PresetCard : public CardButton {
public:
    explicit PresetCard(const HomeQuickPresets::Preset &preset)
        : CardButton(11)
    {
        setText(preset.title);
        // The visible texts are separate labels, so the button itself carries title and subtitle
        // for assistive tools.
        setAccessibleName(preset.title);
        setAccessibleDescription(preset.subtitle);
        // Made from the type, so the name is unique as long as the table lists each type once.
        setObjectName(QStringLiteral("preset-") + rawValue(preset.type));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(11);
        row->addWidget(new SymbolTile(preset.symbol, { 34, 8, 17, Colors::gold(), 0.13 }));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QFont titleFont = textFont(TextStyle::callout);
        titleFont.setWeight(QFont::DemiBold);
        texts->addWidget(plainLabel(preset.title, titleFont, Colors::ink()));
        texts->addWidget(plainLabel(preset.subtitle, textFont(TextStyle::caption2), Colors::muted()));
        row->addLayout(texts);
        row->addStretch(1);
        row->addWidget(new SymbolTile(QStringLiteral("arrow.up.right"), { 10, 0, 10, Colors::muted(), 0 }));
    }
};

} // namespace

const QList<HomeQuickPresets::Preset> &HomeQuickPresets::presets()
{
    // Built on first use and kept until the program ends, so references into it stay valid. The
    // order here is the order on the page, three to a row.
    static const QList<Preset> table = {
        { ShootingType::wedding, QStringLiteral("heart.circle.fill"), QStringLiteral("婚礼跟拍"),
            QStringLiteral("合影高清查闭眼 · 环节保底") },
        { ShootingType::portrait, QStringLiteral("person.crop.rectangle"), QStringLiteral("肖像 / 旅拍"),
            QStringLiteral("眼神与表情择优 · 留氛围") },
        { ShootingType::animal, QStringLiteral("bird.fill"), QStringLiteral("打鸟 / 宠物"),
            QStringLiteral("展翅姿态单留 · 主体眼羽锐度") },
        { ShootingType::landscape, QStringLiteral("mountain.2.fill"), QStringLiteral("风光 / 建筑"),
            QStringLiteral("保慢门长曝 · 严控死白死黑") },
        { ShootingType::event, QStringLiteral("person.3.fill"), QStringLiteral("活动纪实"),
            QStringLiteral("发言与合影覆盖 · 去连拍冗余") },
        { ShootingType::general, QStringLiteral("sparkles"), QStringLiteral("通用快筛"),
            QStringLiteral("自动识别类型 · 按画质择优") },
    };
    return table;
}

QString HomeQuickPresets::prompt(ShootingType type)
{
    return QStringLiteral("按「") + displayName(type) + QStringLiteral("」导入");
}

HomeQuickPresets::HomeQuickPresets(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    QFont heading = textFont(TextStyle::subheadline);
    heading.setWeight(QFont::DemiBold);
    stack->addWidget(
        plainLabel(QStringLiteral("按拍摄场景快速导入（自动配好对应选片规则）"), heading, Colors::muted()));

    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    for (int i = 0; i < presets().size(); ++i) {
        const Preset &preset = presets().at(i);
        auto *card = new PresetCard(preset);
        connect(card, &QAbstractButton::clicked, this, [this, type = preset.type] { emit chosen(type); });
        // Index 4 lands in row 1, column 1; the six entries fill two rows.
        grid->addWidget(card, i / 3, i % 3);
        m_cards.append(card);
    }
    // Equal stretch factors keep one column from claiming the spare width because its texts are
    // longer.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    // Joining the stack also gives the cards this widget as their parent, which then owns them.
    stack->addLayout(grid);

    connect(&desk, &Desk::busyChanged, this, &HomeQuickPresets::followBusy);
    // Covers work already running when the cards are made, for which no signal will come.
    followBusy();
}

QAbstractButton *HomeQuickPresets::card(ShootingType type) const
{
    for (int i = 0; i < presets().size(); ++i) {
        if (presets().at(i).type == type)
            return m_cards.at(i);
    }
    // Reached for a type that has no entry in the table, so callers must allow for null.
    return nullptr;
}

void HomeQuickPresets::followBusy()
{
    const bool idle = !m_desk.busy().has_value();
    for (QAbstractButton *card : std::as_const(m_cards))
        card->setEnabled(idle);
}
