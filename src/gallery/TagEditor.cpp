/*
 * Lets the user switch topics on and off in a modal dialog and hands the resulting set to a
 * callback. Each toggle writes its change through setTag() into one set, which also decides
 * whether the save button is enabled. Only save() calls the callback; cancelling closes the dialog
 * and drops the set. The session is copied, so the caller's own need not outlive the constructor.
 */
#include "gallery/TagEditor.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Scrolling.h"
#include "shell/SheetHeight.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int columns = 3;
// While the window is low, the list keeps room for about three rows of topics.
constexpr int leastListHeight = 96;

} // namespace

QString tagEditorTitle(qsizetype photoCount)
{
    return photoCount == 1 ? QStringLiteral("编辑照片主题")
                           : QStringLiteral("为 %1 张照片添加主题").arg(photoCount);
}

// The working set starts from `initial`. A topic in it that the session does not offer gets no
// toggle, so it stays in the set and is handed on when saving.
TagEditor::TagEditor(const TagSession &session, Apply apply, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_apply(std::move(apply))
    , m_tags(session.initial.begin(), session.initial.end())
{
    setObjectName(QStringLiteral("sheet-topicEditor"));
    const QString title = tagEditorTitle(session.ids.size());
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    paintAsSheet(*this);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(25, 25, 25, 25);
    rows->setSpacing(16);
    auto *heading
        = new LinesLabel(textFont(TextStyle::title2, QFont::Bold), Colors::ink(), LinesLabel::allLines);
    heading->setText(title);
    rows->addWidget(heading);
    auto *hint = new LinesLabel(TextStyle::callout, Colors::muted(), LinesLabel::allLines);
    hint->setText(QStringLiteral("主题可多选。例如戒指可以同时标记为「静物」和「细节」。"));
    rows->addWidget(hint);

    auto *list = new QWidget;
    auto *grid = new QGridLayout(list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(13);
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }
    for (qsizetype i = 0; i < session.available.size(); ++i) {
        const Topic topic = session.available[i];
        auto *toggle = new QCheckBox(rawValue(topic));
        toggle->setObjectName(QStringLiteral("topic-toggle"));
        toggle->setFont(textFont(TextStyle::body));
        // Set before the signal is connected: setTag() uses the save button, which is not created
        // until further down.
        toggle->setChecked(m_tags.contains(topic));
        connect(toggle, &QCheckBox::toggled, this, [this, topic](bool on) { setTag(topic, on); });
        // Fills row by row: the fifth topic, index 4, lands in row 1, column 1.
        grid->addWidget(toggle, int(i / columns), int(i % columns), Qt::AlignLeft);
        m_toggles.insert(topic, toggle);
    }
    QScrollArea *area = verticalScroller(list);
    area->setObjectName(QStringLiteral("topic-list"));
    area->setFocusPolicy(Qt::NoFocus);
    rows->addWidget(area);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new ActionButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("topics-cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_save = new ActionButton(QStringLiteral("保存主题"), true);
    m_save->setObjectName(QStringLiteral("topics-save"));
    m_save->setEnabled(canSave());
    connect(m_save, &QAbstractButton::clicked, this, &TagEditor::save);
    buttons->addWidget(m_save);
    rows->addLayout(buttons);

    new SheetHeight(*this, sheetWidth, SheetHeight::ScrollingPart { area, list, leastListHeight });
}

// With one photo, an empty set is a valid result; with three photos, at least one topic must be
// on.
bool TagEditor::canSave() const
{
    return m_session.ids.size() <= 1 || !m_tags.isEmpty();
}

void TagEditor::setTag(Topic topic, bool on)
{
    if (on)
        m_tags.insert(topic);
    else
        m_tags.remove(topic);
    // Checked after every change, as switching off the last topic for several photos has to
    // disable the button again.
    m_save->setEnabled(canSave());
}

// Public, so it can be reached without the button and checks the condition itself.
void TagEditor::save()
{
    if (!canSave())
        return;
    // Applying may close this sheet from outside (its session goes); it is closed here only if it stays.
    const QPointer<TagEditor> alive(this);
    // Both are copied to the stack because the callback may destroy this dialog; otherwise the
    // running function and the set passed to it would go with the members.
    const Apply apply = m_apply;
    const QSet<Topic> tags = m_tags;
    apply(tags);
    // The guarded pointer turns null when the dialog is destroyed, and then no member may be
    // touched.
    if (alive)
        accept();
}
