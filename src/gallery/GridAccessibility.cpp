/*
 * Presents the painted items of a GalleryGrid to assistive technology, which would otherwise see
 * one widget without children. GridParts keeps no list of its own: each call asks the grid for its
 * current items, and part() translates one of them into a role, a state and actions. Requests come
 * back through act(), which passes them to the grid's own click, preview and select methods.
 */
#include "gallery/GridAccessibility.h"

#include "gallery/GalleryGrid.h"
#include "shell/PaintedAccessibility.h"

#include <QPointer>

namespace {

// The grid's created headers, menu buttons, cards and card controls, as its painted parts.
class GridParts : public PaintedParts {
public:
    explicit GridParts(GalleryGrid *grid)
        : m_grid(grid)
    {
    }

    int count() const override { return int(items().size()); }

    PaintedPart part(int index) const override
    {
        // value() gives a default-made item for an index out of range, so a stale index does not
        // read past the list.
        const GalleryGrid::AccessibleItem item = items().value(index);
        PaintedPart part { .key = keyOf(item),
            .name = item.name,
            .identifier = item.identifier,
            .description = item.description,
            .rect = m_grid ? m_grid->globalRect(item.frame) : QRect() };
        switch (item.kind) {
        case GalleryGrid::AccessibleItem::Kind::header:
            part.role = QAccessible::Heading;
            break;
        case GalleryGrid::AccessibleItem::Kind::menu:
            part.role = QAccessible::ButtonMenu;
            part.state.hasPopup = true;
            break;
        case GalleryGrid::AccessibleItem::Kind::card:
            part.role = QAccessible::ListItem;
            part.state.selectable = true;
            part.state.selected = item.selected;
            // Its default action selects it as a plain click; "大图预览" opens the large preview.
            part.actions = { QAccessibleActionInterface::pressAction(), previewAction() };
            break;
        case GalleryGrid::AccessibleItem::Kind::control:
            part.role = QAccessible::Button;
            // Of the controls, only the star reports a selected state; the others are plain
            // buttons.
            if (item.control == CardControl::star) {
                part.state.selectable = true;
                part.state.selected = item.selected;
            }
            part.actions = { QAccessibleActionInterface::pressAction() };
            break;
        }
        return part;
    }

    // The list changes as the grid creates and drops items, so a part is found again by its key;
    // -1 means that it is no longer listed.
    int indexOf(const QString &key) const override
    {
        const QList<GalleryGrid::AccessibleItem> shown = items();
        for (int i = 0; i < shown.size(); ++i) {
            if (keyOf(shown[i]) == key)
                return i;
        }
        return -1;
    }

    void act(int index, const QString &action) override
    {
        const QList<GalleryGrid::AccessibleItem> shown = items();
        // The list is read anew here, so an index taken earlier may lie outside it, and the grid
        // itself may be gone.
        if (!m_grid || index < 0 || index >= shown.size())
            return;
        const GalleryGrid::AccessibleItem &item = shown[index];
        // A control is clicked whatever the action is called, as pressing is the only one part()
        // offers for it.
        if (item.kind == GalleryGrid::AccessibleItem::Kind::control)
            m_grid->clickControl(item.photoID, item.control, item.star);
        else if (action == previewAction())
            m_grid->previewCard(item.photoID);
        else
            m_grid->selectCard(item.photoID);
    }

private:
    static QString previewAction() { return QStringLiteral("大图预览"); }
    // Joins the kind's number and the item's number, so kind 2 with item 14 gives "2:14". The kind
    // keeps equal item numbers of different kinds apart.
    static QString keyOf(const GalleryGrid::AccessibleItem &item)
    {
        return QString::number(int(item.kind)) + u':' + QString::number(item.item);
    }

    QList<GalleryGrid::AccessibleItem> items() const
    {
        return m_grid ? m_grid->accessibleItems() : QList<GalleryGrid::AccessibleItem>();
    }

    // Turns null when the grid is destroyed; items() is then empty and the rectangles are too.
    QPointer<GalleryGrid> m_grid;
};

} // namespace

void installGridAccessibility()
{
    // The cast relies on the class name given here: the factory must only be handed GalleryGrid
    // widgets.
    installPaintedAccessibility("GalleryGrid", QAccessible::List, [](QWidget *widget) {
        return std::unique_ptr<PaintedParts>(new GridParts(static_cast<GalleryGrid *>(widget)));
    });
}
