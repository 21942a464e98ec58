/*
 * Lays out the project settings in two columns and keeps the start and save buttons in step with
 * the Desk. The edited values live in the Desk; the widgets write to it and redraw from its
 * signals. A change of job or of the subfolder choice runs showJob(), which ends in showUsable();
 * a change of rules or type needs only showUsable(). Both read the Desk afresh, so they may run at
 * any time and in any number.
 */
#include "pages/SetupPage.h"

#include "model/NoteInterpretation.h"
#include "pages/RuleForm.h"
#include "pages/RuleParts.h"
#include "pages/RuleSummary.h"
#include "pages/SetupDropZone.h"
#include "pages/ShootingTypePicker.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"
#include "workspace/ErrorDescription.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SetupPage::SetupPage(MainView &view, RevealItem reveal, QWidget *parent)
    : QWidget(parent)
    , m_desk(view.desk())
    , m_recursive(new QCheckBox(QStringLiteral("包含子文件夹")))
    , m_progress(plainLabel(QString(), textFont(TextStyle::body), Colors::gold()))
    , m_start(new ActionButton(QString(), true))
    , m_save(new ActionButton(QStringLiteral("保存项目设置")))
    , m_refusal(new LinesLabel(TextStyle::body, Colors::warning(), LinesLabel::allLines))
{
    setObjectName(QStringLiteral("page-setup"));
    m_start->setSymbol(QStringLiteral("arrow.right"));
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(30, 30, 30, 30);
    columns->setSpacing(27);
    columns->setAlignment(Qt::AlignTop);

    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("setup-details"));
    auto *left = new QVBoxLayout(details);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(18);
    left->addWidget(plainLabel(QStringLiteral("项目设置"), systemFont(39, QFont::DemiBold), Colors::ink()));
    left->addWidget(new SetupDropZone(view, std::move(reveal)));
    left->addWidget(m_recursive);
    left->addWidget(m_progress);
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_start);
    actions->addWidget(m_save);
    actions->addStretch(1);
    left->addLayout(actions);
    // Why the buttons refuse, beside them: the form's own warning may lie below the fold.
    m_refusal->setObjectName(QStringLiteral("setup-refusal"));
    // The text is set once and stays; showUsable() only shows or hides the label.
    m_refusal->setText(invalidRulesWarning());
    left->addWidget(m_refusal);
    auto *footnote = new LinesLabel(TextStyle::caption, Colors::muted(), LinesLabel::allLines);
    footnote->setText(QStringLiteral("原始文件只读。默认在这台电脑上分析照片。"));
    left->addWidget(footnote);
    left->addStretch(1);
    // The details column takes all the width that is left, while the rules panel keeps its fixed
    // one. On a page 1200 wide, the margins (60), the gap (27) and the panel (630) leave 483 for
    // it.
    columns->addWidget(details, 1);

    auto *panel = new RoundedPanel(14, Colors::panel(), QPen(Colors::edgeColor(), 1));
    panel->setObjectName(QStringLiteral("rules-panel"));
    panel->setFixedWidth(rulesPanelWidth);
    auto *rules = new QVBoxLayout(panel);
    rules->setContentsMargins(22, 22, 22, 22);
    rules->setSpacing(16);
    auto *heading = new LinesLabel(systemFont(20, QFont::DemiBold), Colors::ink(), LinesLabel::allLines);
    heading->setText(QStringLiteral("筛片条件设置（扫描前先定大方向）"));
    rules->addWidget(heading);
    rules->addWidget(new ShootingTypePicker(m_desk));
    rules->addWidget(ruleDivider());
    rules->addWidget(new RuleForm(m_desk, false, true));
    columns->addWidget(panel, 0, Qt::AlignTop);

    connect(m_recursive, &QCheckBox::toggled, this, [this](bool on) { m_desk.setRecursive(on); });
    // The scan makes the workspace busy, which replaces this page: start it once the click is done.
    connect(m_start, &QAbstractButton::clicked, &m_desk, [this] {
        // The lambda holds the Desk and not the page, so the queued start does not depend on this
        // page still existing.
        QMetaObject::invokeMethod(
            &m_desk, [&desk = m_desk] { desk.start(); }, Qt::QueuedConnection);
    });
    connect(m_save, &QAbstractButton::clicked, this, &SetupPage::save);
    connect(&m_desk, &Desk::jobChanged, this, &SetupPage::showJob);
    connect(&m_desk, &Desk::recursiveChanged, this, &SetupPage::showJob);
    connect(&m_desk, &Desk::rulesChanged, this, &SetupPage::showUsable);
    connect(&m_desk, &Desk::selectedTypeChanged, this, &SetupPage::showUsable);
    showJob();
}

bool SetupPage::rulesUsable(const Desk &desk)
{
    // The test is made on the rules that interpretNote() returns, not on desk.rules() itself. Both
    // the rules and the type go into it, which is why showUsable() is connected to the signals of
    // both.
    return interpretNote(desk.rules(), desk.selectedType()).rules.valid();
}

std::optional<QString> SetupPage::progressNote(const std::optional<WeddingJob> &job)
{
    // The inputs are checked first, so a job without any gives no note even if it has photos. With
    // 120 inputs, no photos gives "已载入 120 张底片" and 45 photos give "已扫描 45 / 120 张，可继续。".
    if (!job || job->inputs.isEmpty())
        return std::nullopt;
    if (job->photos.isEmpty())
        return QStringLiteral("已载入 %1 张底片").arg(job->inputs.size());
    return QStringLiteral("已扫描 %1 / %2 张，可继续。").arg(job->photos.size()).arg(job->inputs.size());
}

void SetupPage::showJob()
{
    const std::optional<WeddingJob> &job = m_desk.job();
    // One recorded photo is enough to count as scanned: from then on the subfolder choice is
    // locked and the start button offers to continue.
    const bool scanned = job && !job->photos.isEmpty();
    // A job that does not say how it was imported counts as a folder import and shows the box;
    // only an explicit false, or no job, hides it.
    m_recursive->setVisible(job && job->folderImport.value_or(true));
    m_recursive->setEnabled(!scanned);
    {
        // Without the blocker, a setChecked() that flips the box would emit toggled and write the
        // value just read from the Desk back into it.
        const QSignalBlocker quiet(m_recursive);
        m_recursive->setChecked(m_desk.recursive());
    }
    const std::optional<QString> note = progressNote(job);
    m_progress->setText(note.value_or(QString()));
    m_progress->setVisible(note.has_value());
    m_start->setText(scanned ? QStringLiteral("继续扫描") : QStringLiteral("开始筛选"));
    // The two captions can differ in width, so the layout is told to ask for the button's size
    // again.
    m_start->updateGeometry();
    showUsable();
}

void SetupPage::showUsable()
{
    // Without a job both buttons are off and no reason is shown. With a job, valid rules turn both
    // on, and invalid ones turn both off and bring up the warning and the tooltips. The job is
    // tested first, so the rules are not interpreted without one.
    const bool usable = m_desk.job() && rulesUsable(m_desk);
    m_start->setEnabled(usable);
    m_save->setEnabled(usable);
    // Rules out of range are the refusal to explain; without a project there is nothing to start.
    const bool refused = m_desk.job() && !usable;
    m_refusal->setVisible(refused);
    for (ActionButton *button : { m_start, m_save })
        button->setToolTip(refused ? invalidRulesWarning() : QString());
}

void SetupPage::save()
{
    // This runs as a slot, and Qt does not support exceptions that escape into its signal
    // delivery. Whatever leaveDraft() throws is therefore caught here and put on the Desk as its
    // error text.
    try {
        m_desk.leaveDraft();
    } catch (...) {
        m_desk.setError(errorDescription(std::current_exception()));
    }
}
