#pragma once

#include "model/Topic.h"
#include "model/WeddingMoment.h"
#include "pages/PostScanContent.h"

#include <QList>
#include <QWidget>

#include <optional>

class Desk;
class QLabel;
class QPushButton;
class RuleNumber;
class RulePicker;

// Card ④ of the rules form after a scan: quotas for what the scan found. A limit per group-portrait set
// when the job has groups; for a wedding the per-moment floor, one row per moment minimum and a menu that
// adds one; the recognised topics with the chosen topic's minimum and a row per stored topic minimum.
// Rows are kept and reused, shown or hidden as the rules change; every edit goes straight into
// `Desk.rules`. The chosen topic is the form's only state of its own.
//
// Thread contract: main thread.
class PostScanControls : public QWidget {
    Q_OBJECT

public:
    explicit PostScanControls(Desk &desk, QWidget *parent = nullptr);

    // Shows the blocks that `content` calls for, with the stored values.
    void refresh(const PostScanContent &content);

    // The topic the photographer picked, kept even while it is not shown.
    const std::optional<Topic> &selectedTopic() const { return m_selectedTopic; }

private:
    struct MomentRow {
        WeddingMoment moment;
        RuleNumber *number;
    };
    struct TopicRow {
        Topic topic = Topic::untagged;
        QWidget *row;
        QLabel *text;
        QPushButton *clear;
    };
    QWidget *groupBlock();
    QWidget *momentBlock();
    QWidget *topicBlock();
    void refreshMoments();
    void refreshTopics(const QList<Topic> &shown);
    TopicRow &topicRow(qsizetype index);

    Desk &m_desk;
    std::optional<Topic> m_selectedTopic;
    QWidget *m_groups;
    RuleNumber *m_groupLimit;
    QWidget *m_moments;
    RuleNumber *m_weddingMinimum;
    QList<MomentRow> m_momentRows; // one per moment, in declared order
    QPushButton *m_momentMenu;
    QWidget *m_topics;
    RulePicker *m_topicPicker;
    RuleNumber *m_topicMinimum;
    std::optional<Topic> m_boundTopic; // the topic `m_topicMinimum` edits
    QWidget *m_topicRowsBox;
    QList<TopicRow> m_topicRows; // reused in order; those past the stored minimums are hidden
};
