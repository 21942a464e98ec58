#include "sheets/MomentTimeline.h"

#include "gallery/MomentItems.h"
#include "grouping/CaptureTimeLabel.h"
#include "model/EnumText.h"
#include "pages/RuleParts.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/Scrolling.h"
#include "shell/Sheet.h"
#include "shell/SheetLook.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

QList<Photo> timelineStarts(const QList<CaptureScene> &scenes, const QHash<QString, Photo> &photos)
{
    QList<Photo> starts;
    for (const CaptureScene &scene : scenes) {
        QSet<QString> cameras;
        for (const QString &id : scene.photoIDs) {
            const auto photo = photos.constFind(id);
            if (photo == photos.cend() || !photo->captured || cameras.contains(photo->camera))
                continue;
            cameras.insert(photo->camera);
            starts.append(*photo);
        }
    }
    return starts;
}

namespace {

constexpr int padding = 20;

// A row of the list: its text and, trailing, its control.
QWidget *row(const QString &text, QWidget *control)
{
    auto *line = new QWidget;
    QHBoxLayout *layout = ruleRow(10, line);
    layout->setContentsMargins(4, 3, 4, 3);
    QLabel *label = ruleLabel(text, TextStyle::body, Colors::ink());
    layout->addWidget(label, 1);
    layout->addWidget(control);
    return line;
}

} // namespace

MomentTimeline::MomentTimeline(Desk &desk, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_anchorsUpdate(this, [this] { refreshAnchors(); })
    , m_list(new QTreeWidget)
    , m_done(new ActionButton(QStringLiteral("完成"), true))
{
    setObjectName(sheetName(Sheet::timeline));
    setWindowTitle(sheetTitle(Sheet::timeline));
    paintAsSheet(*this);
    setFixedSize(sheetSize);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(10);
    QLabel *title = ruleLabel(sheetTitle(Sheet::timeline), TextStyle::title2, Colors::ink());
    title->setFont(textFont(TextStyle::title2, QFont::Bold));
    stack->addWidget(title);
    stack->addWidget(
        ruleText(QStringLiteral("选择片段的起始照片和环节。该机位从这个时间起应用标记，直到下一个起点。"
                                "可右键任意照片细调起点。"),
            TextStyle::callout, Colors::muted()));

    m_list->setObjectName(QStringLiteral("timeline-list"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    showGroundThrough(*m_list);
    for (const QString &section :
        { QStringLiteral("已指定的起点"), QStringLiteral("按拍摄时间与机位划分的片段") }) {
        auto *header = new QTreeWidgetItem(m_list, { section });
        header->setFont(0, textFont(TextStyle::caption, QFont::DemiBold));
        header->setForeground(0, Colors::muted());
        header->setFlags(Qt::ItemIsEnabled);
        header->setExpanded(true);
    }
    stack->addWidget(m_list, 1);
    QHBoxLayout *buttons = ruleRow(10);
    buttons->addStretch(1);
    m_done->setObjectName(QStringLiteral("timeline-done"));
    buttons->addWidget(m_done);
    stack->addLayout(buttons);

    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(&desk, &Desk::jobChanged, this, [this] { m_anchorsUpdate.request(); });
    refreshAnchors();
}

void MomentTimeline::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && m_desk.job()) {
        m_starts = timelineStarts(m_desk.shootingScenes, m_desk.photos());
        refreshStarts();
    }
}

void MomentTimeline::refreshAnchors()
{
    QTreeWidgetItem *section = m_list->topLevelItem(0);
    qDeleteAll(section->takeChildren());
    const std::optional<WeddingJob> &job = m_desk.job();
    if (!job)
        return;
    for (const MomentAnchor &anchor : job->momentAnchors.value_or(QList<MomentAnchor> {})) {
        const QString text = rawValue(anchor.moment) + QStringLiteral(" · ") + anchor.id;
        auto *item = new QTreeWidgetItem(section);
        item->setFlags(Qt::ItemIsEnabled);
        auto *remove = new ActionButton(QStringLiteral("移除"));
        remove->setAccessibleName(QStringLiteral("移除 ") + text);
        remove->setObjectName(QStringLiteral("timeline-remove"));
        connect(remove, &QAbstractButton::clicked, this, [this, id = anchor.id] {
            if (m_desk.photos().contains(id)) {
                const Photo photo = m_desk.photos().value(id);
                m_desk.setAnchor(photo, std::nullopt);
            }
        });
        m_list->setItemWidget(item, 0, row(text, remove));
    }
}

void MomentTimeline::refreshStarts()
{
    QTreeWidgetItem *section = m_list->topLevelItem(1);
    qDeleteAll(section->takeChildren());
    for (const Photo &photo : std::as_const(m_starts)) {
        const QString clock = CaptureTimeLabel::range(photo.captured, photo.captured).value_or(QString());
        const QString text = clock + QStringLiteral("  ") + photo.camera + QStringLiteral(" · ")
            + photo.path.section(QLatin1Char('/'), -1);
        auto *item = new QTreeWidgetItem(section);
        item->setFlags(Qt::ItemIsEnabled);
        auto *mark = new MenuButton(
            QStringLiteral("标记起点"), textFont(TextStyle::callout), MenuButton::Size::small);
        mark->setAccessibleName(QStringLiteral("标记起点 ") + text);
        mark->setObjectName(QStringLiteral("timeline-mark"));
        mark->setRows([this, id = photo.path](Menu &menu) {
            for (const MomentItem &entry : momentItems(m_desk, { id })) {
                QAction *action = menu.addAction(entry.title);
                action->setCheckable(entry.checked);
                action->setChecked(entry.checked);
                connect(action, &QAction::triggered, this, entry.choose);
            }
        });
        m_list->setItemWidget(item, 0, row(text, mark));
    }
}
