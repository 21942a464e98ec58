/*
 * Builds two kinds of row widget, each with a layout without margins; both come back without a
 * parent, so the caller must place them in a layout or under a parent that owns them.
 */
#include "publish/ui/PublishSection.h"

#include "shell/Colors.h"
#include "shell/PlainLabel.h"
#include "shell/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

QWidget *sectionTitle(const QString &title, const QString &trailing)
{
    auto *heading = new QWidget;
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(plainLabel(title, textFont(TextStyle::subheadline, QFont::DemiBold), Colors::ink()));
    // An empty note adds no label, and so no spacing after the title.
    if (!trailing.isEmpty())
        row->addWidget(plainLabel(trailing, textFont(TextStyle::caption), Colors::muted()));
    row->addStretch(1);
    return heading;
}

QWidget *trailingRow(QWidget *growing, QWidget *trailing, int spacing)
{
    auto *widget = new QWidget;
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addWidget(growing, 1);
    row->addWidget(trailing);
    return widget;
}
