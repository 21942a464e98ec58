/*
 * Builds the three quota blocks once, then keeps them in step with the desk's rules. Edits from
 * the number fields and buttons go through `editRules`, and `refresh` reads the rules back into
 * the widgets and decides what is visible. Moment rows exist from the start and are only shown or
 * hidden, while topic rows are created on demand and reused. A single number field serves the
 * chosen topic and is rebound when that topic changes.
 */
#include "pages/PostScanControls.h"

#include "model/ShootingTypeThemes.h"
#include "pages/RuleNumber.h"
#include "pages/RuleParts.h"
#include "pages/RulePicker.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *borderless(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString minimumLabel(const QString &name)
{
    return name + QStringLiteral("至少留");
}

// Empty both when no topic minimums are stored at all and when this topic has no entry, so callers
// need not tell the two apart.
std::optional<int> topicMinimum(const Rules &rules, Topic topic)
{
    if (!rules.topicMinimums)
        return std::nullopt;
    const auto found = rules.topicMinimums->find(topic);
    if (found == rules.topicMinimums->end())
        return std::nullopt;
    return found->second;
}

} // namespace

PostScanControls::PostScanControls(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    QVBoxLayout *stack = ruleStack(10, this);
    stack->addWidget(groupBlock());
    stack->addWidget(momentBlock());
    stack->addWidget(topicBlock());
}

QWidget *PostScanControls::groupBlock()
{
    // The callbacks capture this local reference, which binds them to the `Desk` itself and not to
    // the local name. They therefore stay valid after the method returns, for as long as the desk
    // lives.
    Desk &desk = m_desk;
    m_groups = new QWidget;
    QVBoxLayout *stack = ruleStack(10, m_groups);
    // An unset limit displays as 2, but nothing is stored until the field is edited.
    m_groupLimit = new RuleNumber(
        QStringLiteral("同组合影最多留"), [&desk] { return desk.rules().formalGroupLimit.value_or(2); },
        [&desk](int value) { editRules(desk, [value](Rules &rules) { rules.formalGroupLimit = value; }); });
    stack->addWidget(m_groupLimit);
    stack->addWidget(
        ruleText(QStringLiteral("优先留主要人物睁眼清晰的一张。"), TextStyle::caption, Colors::muted()));
    return m_groups;
}

QWidget *PostScanControls::momentBlock()
{
    Desk &desk = m_desk;
    m_moments = new QWidget;
    QVBoxLayout *stack = ruleStack(10, m_moments);
    m_weddingMinimum = new RuleNumber(
        QStringLiteral("每个独立环节至少留"), [&desk] { return desk.rules().minimumPerMoment(); },
        [&desk](int value) { editRules(desk, [value](Rules &rules) { rules.weddingMinimum = value; }); });
    stack->addWidget(m_weddingMinimum);

    // Parented to this widget because `QPushButton::setMenu` does not take ownership of the menu.
    auto *menu = new Menu(this);
    // Each moment gets both a row and a menu action up front. `refreshMoments` then shows the row
    // if the moment has a stored minimum and the action if it has none.
    for (WeddingMoment moment : allCases<WeddingMoment>()) {
        const QString label = minimumLabel(rawValue(moment));
        auto *number = new RuleNumber(
            label, [&desk, moment] { return desk.rules().minimum(moment); },
            [&desk, moment](int value) {
                editRules(desk, [&](Rules &rules) {
                    // The map itself is optional, so it must be created before the first entry is
                    // written.
                    if (!rules.momentMinimums)
                        rules.momentMinimums.emplace();
                    (*rules.momentMinimums)[moment] = value;
                });
            });
        QPushButton *remove = borderless(QStringLiteral("移除"));
        remove->setAccessibleName(QStringLiteral("移除 ") + label);
        connect(remove, &QPushButton::clicked, this, [&desk, moment] {
            editRules(desk, [moment](Rules &rules) {
                if (rules.momentMinimums)
                    rules.momentMinimums->erase(moment);
            });
        });
        number->addTrailing(remove);
        stack->addWidget(number);
        m_momentRows.append({ moment, number });

        QAction *add = menu->addAction(rawValue(moment));
        // The action carries its moment as an int so that `refreshMoments` can tell which entry it
        // stands for.
        add->setData(int(moment));
        connect(add, &QAction::triggered, this, [&desk, moment] {
            editRules(desk, [moment](Rules &rules) {
                const int minimum = rules.minimumPerMoment();
                if (!rules.momentMinimums)
                    rules.momentMinimums.emplace();
                // Starts the new minimum at the general per-moment floor, but at least 1: a floor
                // of 3 gives 3, a floor of 0 or 1 gives 1. `emplace` leaves a value that is
                // already stored untouched.
                rules.momentMinimums->emplace(moment, minimum >= 2 ? minimum : 1);
            });
        });
    }
    m_momentMenu = new QPushButton(QStringLiteral("指定必拍环节保底…"));
    m_momentMenu->setAccessibleName(m_momentMenu->text());
    m_momentMenu->setMenu(menu);
    stack->addWidget(m_momentMenu, 0, Qt::AlignLeft);
    return m_moments;
}

QWidget *PostScanControls::topicBlock()
{
    m_topics = new QWidget;
    QVBoxLayout *stack = ruleStack(10, m_topics);
    stack->addWidget(ruleDivider());
    m_topicPicker = new RulePicker(QStringLiteral("已识别内容"));
    // The choice lives in this widget and not in the rules, so picking a topic edits nothing on
    // the desk. The content is derived again here to move the number field to the new topic.
    connect(m_topicPicker, &RulePicker::chosen, this, [this](const QVariant &value) {
        m_selectedTopic = Topic(value.toInt());
        refresh(postScanContent(m_desk.selectedType(), m_desk.job(), m_desk.recognizedTopics()));
    });
    stack->addWidget(m_topicPicker);
    // Placeholder callbacks: the field has no topic yet, and `refreshTopics` gives it a label and
    // real callbacks once a topic is shown.
    m_topicMinimum = new RuleNumber(
        QString(), [] { return 0; }, [](int) {});
    stack->addWidget(m_topicMinimum);
    m_topicRowsBox = new QWidget;
    // Called for the layout it installs on the box, which `topicRow` later fetches through
    // `layout()`.
    ruleStack(4, m_topicRowsBox);
    stack->addWidget(m_topicRowsBox);
    return m_topics;
}

void PostScanControls::refresh(const PostScanContent &content)
{
    m_groups->setVisible(content.groupSets);
    m_groupLimit->refresh();
    m_moments->setVisible(content.moments);
    refreshMoments();
    m_topics->setVisible(!content.topics.isEmpty());
    refreshTopics(content.topics);
}

void PostScanControls::refreshMoments()
{
    const Rules &rules = m_desk.rules();
    m_weddingMinimum->refresh();
    bool anyMissing = false;
    for (const MomentRow &row : m_momentRows) {
        // Presence of an entry decides visibility, whatever its value, so a minimum stays listed
        // until it is removed.
        const bool present = rules.momentMinimums && rules.momentMinimums->count(row.moment);
        row.number->setVisible(present);
        row.number->refresh();
        anyMissing = anyMissing || !present;
    }
    for (QAction *add : m_momentMenu->menu()->actions()) {
        const auto moment = WeddingMoment(add->data().toInt());
        add->setVisible(!rules.momentMinimums || !rules.momentMinimums->count(moment));
    }
    // With every moment already stored the menu would have no visible entry, so the button is
    // disabled.
    m_momentMenu->setEnabled(anyMissing);
}

void PostScanControls::refreshTopics(const QList<Topic> &shown)
{
    const std::map<Topic, int> &counts = m_desk.projectTopicCounts;
    QList<std::pair<QString, QVariant>> options;
    for (Topic topic : shown) {
        const auto counted = counts.find(topic);
        // A topic missing from the counts is listed with 0 photos.
        const int count = counted == counts.end() ? 0 : counted->second;
        options.append({ rawValue(topic) + QStringLiteral("（本单扫出 %1 张）").arg(count), int(topic) });
    }
    const std::optional<Topic> current = currentTopic(m_selectedTopic, shown);
    m_topicPicker->showOptions(options, current ? QVariant(int(*current)) : QVariant());

    // Rebinds only when the topic really changes. With no topic shown, the old binding stays in
    // place, and because `m_boundTopic` still names it, the same topic can return without a
    // rebind.
    if (current != m_boundTopic && current) {
        Desk &desk = m_desk;
        const Topic topic = *current;
        m_boundTopic = topic;
        m_topicMinimum->setLabel(minimumLabel(rawValue(topic)));
        // The topic is captured by value, so the field keeps editing this topic until the next
        // rebind, even if `m_selectedTopic` changes in between.
        m_topicMinimum->rebind([&desk, topic] { return topicMinimum(desk.rules(), topic).value_or(0); },
            [&desk, topic](int value) {
                editRules(desk, [&](Rules &rules) {
                    if (!rules.topicMinimums)
                        rules.topicMinimums.emplace();
                    // Zero means no minimum: the entry is erased, not stored as 0, so the topic
                    // also drops out of the rows below.
                    if (value == 0)
                        rules.topicMinimums->erase(topic);
                    else
                        (*rules.topicMinimums)[topic] = value;
                });
            });
    }
    m_topicMinimum->refresh();

    qsizetype used = 0;
    // Walks all tags and not just `shown`, so a minimum stored for a topic that this scan did not
    // find is still listed and can be cleared. The order follows `Topics::tags()`, not the order
    // of editing.
    for (Topic topic : Topics::tags()) {
        const std::optional<int> minimum = topicMinimum(m_desk.rules(), topic);
        if (!minimum)
            continue;
        TopicRow &row = topicRow(used++);
        row.topic = topic;
        const QString text = rawValue(topic) + QStringLiteral(" · 至少 %1 张").arg(*minimum);
        row.text->setText(text);
        row.clear->setAccessibleName(QStringLiteral("清除 ") + text);
        row.row->setVisible(true);
    }
    // Hides leftovers from a longer list: with three rows built and two minimums stored, rows 0
    // and 1 are filled and row 2 is hidden.
    for (qsizetype i = used; i < m_topicRows.size(); ++i)
        m_topicRows[i].row->setVisible(false);
}

// Returns the row at `index`, building rows until it exists. The reference points into
// `m_topicRows`, so it must not be kept across a call that may append another row.
PostScanControls::TopicRow &PostScanControls::topicRow(qsizetype index)
{
    while (m_topicRows.size() <= index) {
        const qsizetype position = m_topicRows.size();
        TopicRow row;
        row.row = new QWidget;
        QHBoxLayout *line = ruleRow(8, row.row);
        row.text = ruleLabel(QString(), TextStyle::caption, Colors::ink());
        row.clear = borderless(QStringLiteral("清除"));
        row.clear->setFont(textFont(TextStyle::caption));
        line->addWidget(row.text);
        line->addStretch();
        line->addWidget(row.clear);
        // Captures the row's position, not a topic, because a reused row stands for different
        // topics over time. The topic is looked up at the click and copied before the rules are
        // edited.
        connect(row.clear, &QPushButton::clicked, this, [this, position] {
            const Topic topic = m_topicRows[position].topic;
            editRules(m_desk, [topic](Rules &rules) {
                if (rules.topicMinimums)
                    rules.topicMinimums->erase(topic);
            });
        });
        m_topicRowsBox->layout()->addWidget(row.row);
        m_topicRows.append(row);
    }
    return m_topicRows[index];
}
