/*
 * Builds the sidebar's filter lists once and afterwards only refills, shows or hides them. Clicks
 * write a filter to the desk and touch no widget here; the new state appears when `refresh` is
 * next called. `refresh` computes the whole content as one `SidebarFacets` value and stops if it
 * equals the one last shown. The make methods set the member pointers that `sections` and
 * `refresh` use, so they must run first.
 */
#include "pages/FacetNavigation.h"

#include "pages/CollapsibleSection.h"
#include "pages/FacetList.h"
#include "pages/FacetRow.h"
#include "shell/PlainButton.h"
#include "shell/Colors.h"
#include "shell/Divider.h"
#include "shell/PlainLabel.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFont weighted(TextStyle style, QFont::Weight weight)
{
    QFont font = textFont(style);
    font.setWeight(weight);
    return font;
}

// A group title of the column: the caption font, semibold.
CollapsibleSection *section(const QString &title, const QString &name)
{
    auto *section
        = new CollapsibleSection(title, weighted(TextStyle::caption, QFont::DemiBold), Colors::ink());
    section->setObjectName(name);
    return section;
}

// The layout is installed on `on`, and widgets added to it become children of `on`. That is why
// most widgets below are made without a parent.
QVBoxLayout *stack(QWidget *on, int spacing, const QMargins &margins = {})
{
    auto *layout = new QVBoxLayout(on);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// `widget` with space around it.
QWidget *inset(QWidget *widget, const QMargins &margins, Qt::Alignment alignment = {})
{
    // The frame adopts `widget`. To take the space around it away too, hide the frame and not
    // `widget`.
    auto *frame = new QWidget;
    stack(frame, 0, margins)->addWidget(widget, 0, alignment);
    return frame;
}

QLabel *heading(const QString &text)
{
    QLabel *label = plainLabel(text, textFont(TextStyle::headline), Colors::ink());
    label->setContentsMargins(5, 0, 5, 0);
    return label;
}

QLabel *caption(const QString &text)
{
    QLabel *label = plainLabel(text, weighted(TextStyle::caption, QFont::Bold), Colors::muted());
    label->setContentsMargins(8, 0, 8, 0);
    return label;
}

// A list whose rows toggle the workspace's filter of an enumeration, each row standing for a case by
// its stored text.
template <class E>
FacetList *toggling(FacetRow::Look look, Desk &desk, std::optional<E> (Desk::*read)() const,
    void (Desk::*write)(std::optional<E>))
{
    // Rows carry text, so the click turns it back into a case, and text that matches no case is
    // ignored. The current filter is read at click time: with A in force, a click on A clears the
    // filter and a click on B replaces it. `desk` is held by reference and must outlive the list.
    return new FacetList(look, [&desk, read, write](const QString &value) {
        if (const std::optional<E> picked = fromRawValue<E>(value))
            (desk.*write)(toggled((desk.*read)(), *picked));
    });
}

} // namespace

FacetNavigation::FacetNavigation(Desk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    setObjectName(QStringLiteral("facet-navigation"));
    QVBoxLayout *column = stack(this, 8);
    column->addWidget(makeIssueNavigation());
    column->addWidget(makeFormatNavigation());
    column->addWidget(divider(Qt::Horizontal, 4));
    column->addWidget(heading(QStringLiteral("照片主题")));
    column->addWidget(makePhotoFacets());
    // Has to follow the make calls, because `sections` returns pointers that are null until
    // `makePhotoFacets` has run.
    for (CollapsibleSection *section : sections())
        connect(section, &CollapsibleSection::expandedChanged, this, &FacetNavigation::sectionToggled);
    // `m_shown` is still empty here, so this first call fills everything.
    refresh();
}

QList<CollapsibleSection *> FacetNavigation::sections() const
{
    return { m_frameAndColor, m_ratioSection, m_colorSection, m_lookSection, m_peopleSection };
}

QWidget *FacetNavigation::makeIssueNavigation()
{
    m_issueNavigation = new QWidget;
    m_issueNavigation->setObjectName(QStringLiteral("issue-navigation"));
    m_issues = toggling(FacetRow::Look::facet, m_desk, &Desk::issueFilter, &Desk::setIssueFilter);
    // Heading, rows and divider share one widget, so `refresh` hides the whole block with a single
    // call.
    QVBoxLayout *rows = stack(m_issueNavigation, 3);
    rows->addWidget(heading(QStringLiteral("技术问题")));
    rows->addWidget(m_issues);
    rows->addWidget(divider(Qt::Horizontal, 4));
    return m_issueNavigation;
}

QWidget *FacetNavigation::makeFormatNavigation()
{
    auto *navigation = new QWidget;
    navigation->setObjectName(QStringLiteral("format-navigation"));
    QVBoxLayout *rows = stack(navigation, 3);

    auto *title = new QWidget;
    auto *line = new QHBoxLayout(title);
    line->setContentsMargins(5, 0, 5, 2);
    line->setSpacing(6);
    const QFont font = textFont(TextStyle::headline);
    auto *symbol = new QLabel;
    // `pixelSize` returns -1 for a font sized in points, so the icon depends on `textFont` setting
    // its size in pixels.
    const int side = font.pixelSize();
    symbol->setPixmap(Symbols::icon(QStringLiteral("doc.on.doc"), Colors::ink(), side).pixmap(side, side));
    line->addWidget(symbol);
    line->addWidget(plainLabel(QStringLiteral("照片格式"), font, Colors::ink()), 1);
    rows->addWidget(title);

    // Stands apart from the list because its click clears the filter, where a row of the list
    // toggles its own key.
    m_allFormats = new FacetRow(FacetRow::Look::facet);
    connect(
        m_allFormats, &QAbstractButton::clicked, this, [this] { m_desk.setFileFormatFilter(std::nullopt); });
    rows->addWidget(m_allFormats);
    // Format keys are plain strings, so they go to the filter as they are, without the conversion
    // `toggling` makes for enumerations.
    m_formats = new FacetList(FacetRow::Look::facet,
        [this](const QString &key) { m_desk.setFileFormatFilter(toggled(m_desk.fileFormatFilter(), key)); });
    rows->addWidget(m_formats);
    return navigation;
}

QWidget *FacetNavigation::makePhotoFacets()
{
    auto *facets = new QWidget;
    facets->setObjectName(QStringLiteral("photo-facets"));
    QVBoxLayout *rows = stack(facets, 3);

    m_frameAndColor = section(QStringLiteral("画幅与色彩过滤"), QStringLiteral("section-frame-color"));
    QVBoxLayout *inside = stack(m_frameAndColor->content(), 6, { 0, 4, 0, 0 });
    // The two nested make calls set the ratio, look and people sections, which end up inside this
    // one: collapsing it takes them along.
    inside->addWidget(makeFrameNavigation());
    m_colorSection = section(QStringLiteral("照片色彩"), QStringLiteral("section-color"));
    m_colors = toggling(FacetRow::Look::facet, m_desk, &Desk::imageColor, &Desk::setImageColor);
    stack(m_colorSection->content(), 0, { 0, 4, 0, 0 })->addWidget(m_colors);
    inside->addWidget(inset(m_colorSection, { 5, 5, 5, 0 }));
    inside->addWidget(makePortraitNavigation());
    rows->addWidget(inset(m_frameAndColor, { 5, 2, 5, 2 }));

    rows->addWidget(divider(Qt::Horizontal, 5));
    // Starts empty; `refresh` writes the text with the current scope.
    m_topicScope = caption({});
    m_topicScope->setObjectName(QStringLiteral("topic-scope"));
    rows->addWidget(m_topicScope);
    m_wholeProjectTopics
        = plainButton(QStringLiteral("查看全项目主题"), textFont(TextStyle::caption), Colors::gold());
    m_wholeProjectTopics->setObjectName(QStringLiteral("whole-project-topics"));
    // The status is set after the clearing, so it ends as `all` whatever the clearing leaves
    // behind.
    connect(m_wholeProjectTopics, &QAbstractButton::clicked, this, [this] {
        m_desk.clearGalleryFilters();
        m_desk.setFilter(GalleryStatus::all);
    });
    // The frame is kept as a member so that `refresh` can hide it. Hiding just the button would
    // leave an empty frame in the column, along with the column's spacing of 3 around it.
    m_wholeProjectRow = inset(m_wholeProjectTopics, { 8, 0, 8, 0 }, Qt::AlignLeft);
    rows->addWidget(m_wholeProjectRow);
    m_allTopics = new FacetRow(FacetRow::Look::topic);
    connect(m_allTopics, &QAbstractButton::clicked, this, [this] { m_desk.setTopic(std::nullopt); });
    rows->addWidget(m_allTopics);
    m_topics = toggling(FacetRow::Look::topic, m_desk, &Desk::topic, &Desk::setTopic);
    rows->addWidget(m_topics);
    return facets;
}

QWidget *FacetNavigation::makeFrameNavigation()
{
    auto *frame = new QWidget;
    QVBoxLayout *rows = stack(frame, 3);
    rows->addWidget(caption(QStringLiteral("画面方向")));
    m_directions = toggling(FacetRow::Look::facet, m_desk, &Desk::frameDirection, &Desk::setFrameDirection);
    rows->addWidget(m_directions);
    m_ratioSection = section(QStringLiteral("画幅比例"), QStringLiteral("section-ratio"));
    m_ratios = toggling(FacetRow::Look::facet, m_desk, &Desk::frameRatio, &Desk::setFrameRatio);
    stack(m_ratioSection->content(), 0, { 0, 4, 0, 0 })->addWidget(m_ratios);
    rows->addWidget(inset(m_ratioSection, { 5, 5, 5, 0 }));
    return frame;
}

QWidget *FacetNavigation::makePortraitNavigation()
{
    m_portraitNavigation = new QWidget;
    QVBoxLayout *groups = stack(m_portraitNavigation, 6, { 5, 5, 5, 0 });

    m_lookSection = section(QStringLiteral("造型"), QStringLiteral("section-looks"));
    // A look is identified by a path string, so this list too goes without `toggling`.
    m_looks = new FacetList(FacetRow::Look::facet,
        [this](const QString &path) { m_desk.setLookFilter(toggled(m_desk.lookFilter(), path)); });
    stack(m_lookSection->content(), 0, { 0, 4, 0, 0 })->addWidget(m_looks);
    groups->addWidget(m_lookSection);

    m_peopleSection = section(QStringLiteral("人物分组"), QStringLiteral("section-people"));
    // The row's value is the text of a UUID, parsed back here. This handler and the one for
    // `m_unassigned` both write both settings, so a click on either leaves no person filter in
    // force beside the no-person switch.
    m_people = new FacetList(FacetRow::Look::facet, [this](const QString &id) {
        m_desk.setPersonFilter(toggled(m_desk.personFilter(), QUuid::fromString(id)));
        m_desk.setUnassignedPeople(false);
    });
    // Kept outside `m_people` because it flips a switch and has no person id to filter by.
    m_unassigned = new FacetRow(FacetRow::Look::facet);
    connect(m_unassigned, &QAbstractButton::clicked, this, [this] {
        m_desk.setPersonFilter(std::nullopt);
        m_desk.setUnassignedPeople(!m_desk.unassignedPeople());
    });
    QVBoxLayout *people = stack(m_peopleSection->content(), 3, { 0, 4, 0, 0 });
    people->addWidget(m_people);
    people->addWidget(m_unassigned);
    groups->addWidget(m_peopleSection);
    return m_portraitNavigation;
}

void FacetNavigation::refresh()
{
    const SidebarFacets facets
        = sidebarFacets(m_desk.facets(), m_desk.galleryKey(), m_desk.job(), m_desk.themes());
    // Saves refilling the lists when nothing shown has changed. It rests on `SidebarFacets`
    // comparing everything that the lines below read.
    if (m_shown == facets)
        return;
    m_issueNavigation->setVisible(!facets.issues.isEmpty());
    m_issues->setEntries(facets.issues);
    m_allFormats->setEntry(facets.allFormats);
    m_formats->setEntries(facets.formats);
    m_directions->setEntries(facets.directions);
    m_ratios->setEntries(facets.ratios);
    m_colors->setEntries(facets.colors);

    // Being absent and being empty differ: without a value the section is hidden, while an empty
    // list leaves it visible with no rows.
    m_lookSection->setVisible(facets.looks.has_value());
    m_looks->setEntries(facets.looks.value_or(QList<FacetEntry>()));
    m_peopleSection->setVisible(facets.people.has_value());
    // Without people the list is emptied, so rows of an earlier state are deleted and not merely
    // hidden.
    m_people->setEntries(facets.people ? facets.people->groups : QList<FacetEntry>());
    // Otherwise the row keeps its last entry, out of sight in the hidden section.
    if (facets.people)
        m_unassigned->setEntry(facets.people->unassigned);
    // With neither group present the container goes as well, since its margins would still take up
    // room.
    m_portraitNavigation->setVisible(facets.looks || facets.people);

    m_topicScope->setText(facets.topicScope);
    m_wholeProjectRow->setVisible(facets.wholeProjectTopics);
    m_allTopics->setEntry(facets.allTopics);
    m_topics->setEntries(facets.topics);
    // Stored after the widgets are filled, as the value the next call compares with.
    m_shown = facets;
}
