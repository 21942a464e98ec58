/*
 * Builds the rules form from cards whose controls read and write one Desk, and keeps their texts
 * and visibility in step with it. The constructor picks the fourth card by isPostScan, arranges
 * one or two columns, then runs refresh once; after that three Desk signals run it again. Refresh
 * ends by queueing a Tab reordering, which layout, resize and show events queue too, so a burst of
 * changes costs one pass.
 */
#include "pages/RuleForm.h"

#include "pages/CreativeControls.h"
#include "pages/PostScanControls.h"
#include "pages/QualityControls.h"
#include "pages/QuantityControls.h"
#include "pages/RuleNumber.h"
#include "pages/RuleParts.h"
#include "pages/RuleSectionCard.h"
#include "pages/RuleSummary.h"
#include "pages/RuleTitles.h"
#include "pages/TabOrder.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/RoundedCard.h"
#include "workspace/Desk.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

RuleForm::RuleForm(Desk &desk, bool isPostScan, bool twoColumn, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_isPostScan(isPostScan)
    , m_quantity(new QuantityControls(desk))
    , m_creative(new CreativeControls(desk))
    , m_quality(new QualityControls(desk))
    , m_summary(ruleText(QString(), TextStyle::caption, Colors::muted()))
    , m_warning(ruleText(invalidRulesWarning(), TextStyle::body, Colors::warning()))
{
    QVBoxLayout *left = ruleStack(12);
    left->addWidget(new RuleSectionCard(
        QStringLiteral("① 交片张数与连拍留片"), QStringLiteral("square.stack.3d.up"), m_quantity));
    left->addWidget(
        new RuleSectionCard(QStringLiteral("② 风格与创作保留"), QStringLiteral("sparkles"), m_creative));

    QVBoxLayout *right = ruleStack(12);
    m_qualityCard
        = new RuleSectionCard(RuleTitles::qualityCard(desk.selectedType()), QStringLiteral("eye"), m_quality);
    right->addWidget(m_qualityCard);
    if (isPostScan) {
        m_postScan = new PostScanControls(desk);
        m_postScanCard = new RuleSectionCard(QStringLiteral("④ 本单实测内容配额（扫后动态出现）"),
            QStringLiteral("chart.bar.doc.horizontal"), m_postScan);
        right->addWidget(m_postScanCard);
    } else {
        auto *content = new QWidget;
        QVBoxLayout *rows = ruleStack(10, content);
        // Both callbacks hold a reference to the desk, so it must outlive this row. The write sets
        // weddingMinimum alone, while the read goes through minimumPerMoment.
        m_weddingMinimum = new RuleNumber(
            QStringLiteral("每个独立环节至少留"), [&desk] { return desk.rules().minimumPerMoment(); },
            [&desk](int value) { editRules(desk, [value](Rules &rules) { rules.weddingMinimum = value; }); });
        rows->addWidget(m_weddingMinimum);
        rows->addWidget(
            ruleText(QStringLiteral("扫描出具体环节（迎宾/仪式/敬酒等）后，可在工作台进一步单独指定。"),
                TextStyle::caption, Colors::muted()));
        m_weddingCard = new RuleSectionCard(
            QStringLiteral("④ 婚礼环节保底"), QStringLiteral("list.bullet.rectangle"), content);
        right->addWidget(m_weddingCard);
    }
    // Takes up spare height, so the shorter column's cards stay at the top.
    left->addStretch();
    right->addStretch();

    // Both columns are ownerless until addLayout puts them under this layout, which also makes the
    // form the parent of their cards.
    QVBoxLayout *form = ruleStack(14);
    setLayout(form);
    if (twoColumn) {
        QHBoxLayout *columns = ruleRow(16);
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        form->addLayout(columns);
    } else {
        form->addLayout(left);
        form->addLayout(right);
    }

    // The summary's row: white at 4 % in a card of radius 8.
    auto *summaryRow = new RoundedPanel(8, withAlpha(Qt::white, 0.04));
    QVBoxLayout *summaryLine = ruleStack(0, summaryRow);
    summaryLine->setContentsMargins(10, 7, 10, 7);
    summaryLine->addWidget(withSymbol(QStringLiteral("checkmark.seal"), Colors::gold(), m_summary, 8));
    form->addWidget(summaryRow);
    form->addWidget(m_warning);

    connect(&desk, &Desk::rulesChanged, this, &RuleForm::refresh);
    connect(&desk, &Desk::selectedTypeChanged, this, &RuleForm::refresh);
    connect(&desk, &Desk::jobChanged, this, &RuleForm::refresh);
    // Comes last because refresh uses the cards and calls setVisible; showing a widget that had no
    // parent yet would open it as a window.
    refresh();
}

void RuleForm::refresh()
{
    const Rules &rules = m_desk.rules();
    const ShootingType type = m_desk.selectedType();

    m_quantity->refresh();
    m_creative->refresh();
    m_qualityCard->setTitle(RuleTitles::qualityCard(type));
    m_quality->refresh();
    // Null in a form built for after a scan. Otherwise the card shows for weddings alone, but its
    // number is refreshed even while hidden.
    if (m_weddingCard) {
        m_weddingCard->setVisible(type == ShootingType::wedding);
        m_weddingMinimum->refresh();
    }
    if (m_postScanCard) {
        const PostScanContent content = postScanContent(type, m_desk.job(), m_desk.recognizedTopics());
        m_postScanCard->setVisible(content.any());
        m_postScan->refresh(content);
    }
    m_summary->setText(ruleSummary(rules, type));
    m_warning->setVisible(!rules.valid());
    scheduleTabOrder();
}

bool RuleForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Show:
        scheduleTabOrder();
        break;
    default:
        break;
    }
    return handled;
}

void RuleForm::scheduleTabOrder()
{
    // A refresh followed by two layout requests in the same turn queues a single timer, as the
    // flag stays set until it fires.
    if (m_tabOrderPending)
        return;
    m_tabOrderPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the visibility test: a hidden form skips the pass, and a leftover flag
        // would block the one its Show event queues.
        m_tabOrderPending = false;
        if (isVisible())
            orderTabsByReading(this);
    });
}

bool RuleForm::hasPostScanContent() const
{
    return postScanContent(m_desk.selectedType(), m_desk.job(), m_desk.recognizedTopics()).any();
}

std::optional<Topic> RuleForm::selectedTopic() const
{
    return m_postScan ? m_postScan->selectedTopic() : std::nullopt;
}

QString RuleForm::summary() const
{
    return m_summary->text();
}

bool RuleForm::warningShown() const
{
    // isHidden looks at the warning's own state, so the answer holds even while the form is off
    // screen, where isVisible would be false.
    return !m_warning->isHidden();
}
