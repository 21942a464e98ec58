#pragma once

#include "model/Topic.h"
#include "shell/Presentations.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class ActionButton;
class QCheckBox;

// The window-modal sheet that switches topics on and off for the photos of a `TagSession`: one photo's
// topics (titled "编辑照片主题"), or topics added to several ("为 N 张照片添加主题"). The session's offered
// topics stand in three columns, those of `initial` switched on; the list scrolls when the window is too
// low for it. "保存主题" hands the topics switched on to `apply` and closes the sheet; for several photos
// it waits for a topic, for one photo it may save none (which takes its theme topics away). "取消" and
// Escape close it applying nothing.
//
// Thread contract: main thread.
class TagEditor : public QDialog {
    Q_OBJECT

public:
    using Apply = std::function<void(const QSet<Topic> &topics)>;
    static constexpr int sheetWidth = 510;

    TagEditor(const TagSession &session, Apply apply, QWidget *parent = nullptr);

    const TagSession &session() const { return m_session; }
    // The topics switched on now.
    const QSet<Topic> &tags() const { return m_tags; }
    // The toggle of an offered topic; null for one not offered.
    QCheckBox *toggle(Topic topic) const { return m_toggles.value(topic); }
    ActionButton *saveButton() const { return m_save; }

    // Applies the topics switched on and closes the sheet; nothing while it may not be saved.
    void save();

private:
    void setTag(Topic topic, bool on);
    bool canSave() const;

    TagSession m_session;
    Apply m_apply;
    QSet<Topic> m_tags;
    QHash<Topic, QCheckBox *> m_toggles;
    ActionButton *m_save;
};

// The editor's title: "编辑照片主题" for one photo, else "为 N 张照片添加主题".
QString tagEditorTitle(qsizetype photoCount);
