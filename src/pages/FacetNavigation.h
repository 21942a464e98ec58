#pragma once

#include "pages/SidebarFacets.h"

#include <QWidget>

#include <optional>

class CollapsibleSection;
class Desk;
class FacetList;
class FacetRow;
class QLabel;
class QToolButton;

// The facet lists of the review sidebar's scrolling column, top to bottom, 8 apart:
// - "技术问题" and its issues, then a divider, only while an issue is counted or filtered;
// - "照片格式": "全部格式" and one row per format key;
// - a divider, "照片主题", the collapsible "画幅与色彩过滤" holding "画面方向" with its rows, the
//   collapsible "画幅比例" and "照片色彩", then the look group "造型" (whenever the job has look folders)
//   and the people group "人物分组" (portrait jobs only), both collapsible;
// - a divider, "内容主题 · 当前范围 N 张", "查看全项目主题" (unless every status is shown), "全部主题" and
//   the topic rows.
// A click sets or clears one gallery filter of the workspace (`SidebarFacets` lists what each row
// stands for): the row in force clears its filter, another row replaces its value, and no other filter
// changes; "全部格式" and "全部主题" only clear; a people group clears the photos-of-no-person switch,
// "人物待确认" clears the person and flips the switch; "查看全项目主题" clears every filter and shows all.
//
// Every section starts collapsed and keeps its state for the widget's life (a review page shown anew
// makes a new one); nothing is stored.
//
// Thread contract: main thread. It shows what the workspace holds when told (`refresh`): one read of
// the facet counts, rows reused by value, widgets made only for rows listed.
class FacetNavigation : public QWidget {
    Q_OBJECT

public:
    explicit FacetNavigation(Desk &desk, QWidget *parent = nullptr);

    void refresh();

    QWidget *issueNavigation() const { return m_issueNavigation; }
    FacetList *issues() const { return m_issues; }
    FacetRow *allFormats() const { return m_allFormats; }
    FacetList *formats() const { return m_formats; }
    CollapsibleSection *frameAndColor() const { return m_frameAndColor; }
    FacetList *directions() const { return m_directions; }
    CollapsibleSection *ratioSection() const { return m_ratioSection; }
    FacetList *ratios() const { return m_ratios; }
    CollapsibleSection *colorSection() const { return m_colorSection; }
    FacetList *colors() const { return m_colors; }
    CollapsibleSection *lookSection() const { return m_lookSection; }
    FacetList *looks() const { return m_looks; }
    CollapsibleSection *peopleSection() const { return m_peopleSection; }
    FacetList *people() const { return m_people; }
    FacetRow *unassigned() const { return m_unassigned; }
    QLabel *topicScope() const { return m_topicScope; }
    QToolButton *wholeProjectTopics() const { return m_wholeProjectTopics; }
    FacetRow *allTopics() const { return m_allTopics; }
    FacetList *topics() const { return m_topics; }
    // Every collapsible section, outermost first.
    QList<CollapsibleSection *> sections() const;

signals:
    // A section opened or closed: the rows it holds came or went.
    void sectionToggled();

private:
    QWidget *makeIssueNavigation();
    QWidget *makeFormatNavigation();
    QWidget *makePhotoFacets();
    QWidget *makeFrameNavigation();
    QWidget *makePortraitNavigation();

    Desk &m_desk;
    std::optional<SidebarFacets> m_shown;
    QWidget *m_issueNavigation = nullptr;
    FacetList *m_issues = nullptr;
    FacetRow *m_allFormats = nullptr;
    FacetList *m_formats = nullptr;
    CollapsibleSection *m_frameAndColor = nullptr;
    FacetList *m_directions = nullptr;
    CollapsibleSection *m_ratioSection = nullptr;
    FacetList *m_ratios = nullptr;
    CollapsibleSection *m_colorSection = nullptr;
    FacetList *m_colors = nullptr;
    QWidget *m_portraitNavigation = nullptr;
    CollapsibleSection *m_lookSection = nullptr;
    FacetList *m_looks = nullptr;
    CollapsibleSection *m_peopleSection = nullptr;
    FacetList *m_people = nullptr;
    FacetRow *m_unassigned = nullptr;
    QLabel *m_topicScope = nullptr;
    QWidget *m_wholeProjectRow = nullptr;
    QToolButton *m_wholeProjectTopics = nullptr;
    FacetRow *m_allTopics = nullptr;
    FacetList *m_topics = nullptr;
};
