#pragma once

#include "pages/SidebarFacets.h"

#include <QAbstractButton>

// One row of a facet list in the review sidebar, painted: the title, a stretch and the count (in the
// user's locale, monospaced digits, `muted`), in the callout font. The row in force is drawn in gold on
// gold at 10 % with rounded corners; the whole row is the click target. It is named by its title (its
// count the description) and checked exactly while in force: a click asks for a filter, it never toggles
// the row itself.
//
// Two looks: a facet row (8 × 5 inset) wraps a long title onto further lines, its text `ink` unless in
// force; a topic row (9 × 6 inset) keeps its title on one line, elided, with the whole title as its
// tooltip, and draws it `muted` while nothing carries the topic.
//
// Thread contract: main thread. It shows what it is given (`setEntry`).
class FacetRow : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { facet, topic };

    explicit FacetRow(Look look, QWidget *parent = nullptr);

    void setEntry(const FacetEntry &entry);
    const FacetEntry &entry() const { return m_entry; }
    const QString &countText() const { return m_count; }
    // The colour the title is drawn in.
    QColor titleColor() const;
    // The title as drawn at the row's width, one text per line.
    QStringList titleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_look == Look::facet; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }

private:
    QMarginsF insets() const;
    double titleWidth(double rowWidth) const;
    QStringList linesAt(double rowWidth) const;

    Look m_look;
    FacetEntry m_entry;
    QString m_count;
};
