/*
 * Marks or clears priority people for the photo last given to `refresh`. Only the photo's path and
 * the face's index are kept; a press looks the photo up in `Desk` again and does nothing if it is
 * gone. Nothing here listens to `Desk`, so the owner has to call `refresh` after a change.
 */
#include "sheets/PriorityControls.h"

#include "model/PriorityFaces.h"
#include "shell/Colors.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/PlainButton.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QToolButton>

PriorityControls::PriorityControls(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_toggle(plainButton(QString(), textFont(TextStyle::callout), Colors::gold()))
    , m_menu(new MenuButton(QString(), textFont(TextStyle::callout), MenuButton::Size::small))
{
    m_toggle->setObjectName(QStringLiteral("compare-priority"));
    m_menu->setObjectName(QStringLiteral("compare-priority-menu"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    row->addWidget(m_menu, 0, Qt::AlignVCenter);

    // Each acts on the photo and face shown when it is pressed, as `Desk` holds that photo then.
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        const auto photo = m_desk.photos().constFind(m_photoID);
        if (photo != m_desk.photos().cend() && m_faceIndex)
            m_desk.updatePriority(*photo, m_faceIndex);
    });
    m_menu->setRows([this](Menu &menu) {
        QAction *clear = menu.addAction(QStringLiteral("清除本组全部重点人物"));
        connect(clear, &QAction::triggered, this, [this] {
            const auto photo = m_desk.photos().constFind(m_photoID);
            if (photo != m_desk.photos().cend())
                m_desk.updatePriority(*photo, std::nullopt);
        });
    });
}

void PriorityControls::refresh(const Photo &photo, const std::optional<Face> &face)
{
    m_photoID = photo.path;
    // Cleared before the early return, so that no index of the previous photo's faces is left to
    // act on.
    m_faceIndex.reset();
    const std::optional<WeddingJob> &job = m_desk.job();
    const std::optional<PhotoGroup> group = job ? m_desk.group(photo.path) : std::nullopt;
    // A group is only asked for with a job, so past this check `*job` holds a value.
    if (!group || group->photos.size() < 2) {
        hide();
        return;
    }

    if (face) {
        // Found by equality: a face that matches none of the photo's own gives -1, and the toggle
        // stays hidden.
        if (const qsizetype index = photo.faces.indexOf(*face); index >= 0)
            m_faceIndex = index;
    }
    m_toggle->setVisible(m_faceIndex.has_value());
    if (m_faceIndex) {
        m_toggle->setText(isPriorityFace(*job, photo.path, *m_faceIndex)
                ? QStringLiteral("取消此人重点")
                : QStringLiteral("设为本组重点人物"));
        m_toggle->setToolTip(QStringLiteral("仅对该拍摄组的 %1 张照片择优").arg(group->photos.size()));
    }

    const qsizetype references = priorityReferences(*job, photo.path).size();
    m_menu->setVisible(references > 0);
    if (references > 0) {
        // References count for the group, marks for this photo's faces: with 3 references and 2
        // marked faces the title asks for confirmation, with 3 marked it states the 3.
        qsizetype marked = 0;
        for (qsizetype index = 0; index < photo.faces.size(); ++index)
            marked += isPriorityFace(*job, photo.path, index) ? 1 : 0;
        m_menu->setTitle(marked < references ? QStringLiteral("重点人物待确认")
                                             : QStringLiteral("本组重点 %1 人").arg(references));
    }
    // Also brings the widget back after an earlier `hide`.
    setVisible(m_faceIndex || references > 0);
}
