#include "gallery/GridAccessibility.h"

#include "gallery/GalleryGrid.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace {

// One painted part of the grid, found again by its kind and item each time it is asked about: the grid
// may have laid itself out anew since.
class GridItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    GridItemAccessible(GalleryGrid *grid, GalleryGrid::AccessibleItem::Kind kind, int item)
        : m_grid(grid)
        , m_kind(kind)
        , m_item(item)
    {
    }

    bool isValid() const override { return current().has_value(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        const auto item = current();
        if (!item)
            return {};
        if (kind == QAccessible::Name)
            return item->name;
        if (kind == QAccessible::UserText)
            return item->identifier;
        if (kind == QAccessible::Description)
            return item->description;
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        const auto item = current();
        return item && m_grid ? m_grid->globalRect(item->frame) : QRect();
    }

    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case GalleryGrid::AccessibleItem::Kind::header:
            return QAccessible::Heading;
        case GalleryGrid::AccessibleItem::Kind::menu:
            return QAccessible::ButtonMenu;
        case GalleryGrid::AccessibleItem::Kind::card:
            return QAccessible::ListItem;
        case GalleryGrid::AccessibleItem::Kind::control:
            return QAccessible::Button;
        }
        return QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto item = current();
        if (!item) {
            state.invalid = true;
            return state;
        }
        if (m_kind == GalleryGrid::AccessibleItem::Kind::card) {
            state.selectable = true;
            state.selected = item->selected;
        }
        if (m_kind == GalleryGrid::AccessibleItem::Kind::menu)
            state.hasPopup = true;
        if (m_kind == GalleryGrid::AccessibleItem::Kind::control && item->control == CardControl::star) {
            state.selectable = true;
            state.selected = item->selected;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        const bool acts = m_kind == GalleryGrid::AccessibleItem::Kind::card
            || m_kind == GalleryGrid::AccessibleItem::Kind::control;
        return acts && type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                            : nullptr;
    }

    // A card: its default action selects it as a plain click; "大图预览" opens the large preview. A control:
    // a press runs it.
    QStringList actionNames() const override
    {
        if (m_kind == GalleryGrid::AccessibleItem::Kind::card)
            return { pressAction(), previewAction() };
        return { pressAction() };
    }
    void doAction(const QString &name) override
    {
        const auto item = current();
        if (!item || !m_grid)
            return;
        if (m_kind == GalleryGrid::AccessibleItem::Kind::control && name == pressAction())
            m_grid->clickControl(item->photoID, item->control, item->star);
        else if (name == pressAction())
            m_grid->selectCard(item->photoID);
        else if (name == previewAction())
            m_grid->previewCard(item->photoID);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    static QString previewAction() { return QStringLiteral("大图预览"); }

private:
    std::optional<GalleryGrid::AccessibleItem> current() const
    {
        if (!m_grid)
            return std::nullopt;
        for (const GalleryGrid::AccessibleItem &item : m_grid->accessibleItems()) {
            if (item.kind == m_kind && item.item == m_item)
                return item;
        }
        return std::nullopt;
    }

    QPointer<GalleryGrid> m_grid;
    GalleryGrid::AccessibleItem::Kind m_kind;
    int m_item;
};

// The grid: its own widgets (the scroll bar) first, then its painted parts.
class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(GalleryGrid *grid)
        : QAccessibleWidget(grid, QAccessible::List)
    {
    }

    ~GridAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + int(items().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<GalleryGrid::AccessibleItem> shown = items();
        if (index - own >= shown.size())
            return nullptr;
        const GalleryGrid::AccessibleItem &item = shown[index - own];
        const Key key { int(item.kind), item.item };
        if (const auto id = m_children.constFind(key); id != m_children.cend())
            return QAccessible::accessibleInterface(*id);
        auto *made = new GridItemAccessible(grid(), item.kind, item.item);
        m_children.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<GalleryGrid::AccessibleItem> shown = items();
        for (int i = 0; i < shown.size(); ++i) {
            const auto id = m_children.constFind(Key { int(shown[i].kind), shown[i].item });
            if (id != m_children.cend() && QAccessible::accessibleInterface(*id) == child)
                return QAccessibleWidget::childCount() + i;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    using Key = std::pair<int, int>;

    GalleryGrid *grid() const { return static_cast<GalleryGrid *>(widget()); }
    QList<GalleryGrid::AccessibleItem> items() const { return grid()->accessibleItems(); }

    mutable QHash<Key, QAccessible::Id> m_children;
};

QAccessibleInterface *gridFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("GalleryGrid") && object && object->isWidgetType())
        return new GridAccessible(static_cast<GalleryGrid *>(object));
    return nullptr;
}

} // namespace

void installGridAccessibility()
{
    static const bool installed = (QAccessible::installFactory(gridFactory), true);
    Q_UNUSED(installed);
}
