/*
 * Presents the painted parts of a widget to assistive technology as children of that widget. A
 * factory given to Qt looks the class name up in a table and wraps a matching widget in an
 * interface that owns the source of its parts. That wrapper makes a child interface when a part is
 * first asked for and keeps its id under the part's key. A child stores no answers: it holds the
 * key and a reference to the source, and looks the part up anew for each question, so it follows a
 * part that moves and reports one that has gone.
 */
#include "shell/PaintedAccessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

// One painted part, found again by its key each time it is asked about.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartAccessible(QWidget *widget, PaintedParts &parts, QString key)
        : m_widget(widget)
        , m_parts(parts)
        , m_key(std::move(key))
    {
    }

    // An interface can outlast its part: it is invalid while the key is not found and valid again
    // if the key comes back.
    bool isValid() const override { return index() >= 0; }
    // A part is no QObject, so its interface is registered by hand and found again by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_widget.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        const std::optional<PaintedPart> shown = current();
        if (!shown)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return shown->name;
        case QAccessible::UserText:
            return shown->identifier;
        case QAccessible::Description:
            return shown->description;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        const std::optional<PaintedPart> shown = current();
        return shown ? shown->rect : QRect();
    }

    QAccessible::Role role() const override
    {
        const std::optional<PaintedPart> shown = current();
        return shown ? shown->role : QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        const std::optional<PaintedPart> shown = current();
        if (shown)
            return shown->state;
        // A default state would read as that of an ordinary part, so a part that has gone needs
        // the flag set.
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }

    // Only a part that does something answers as one that acts.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the pointer turns into `void *`: with two base classes, the action
        // base need not lie at the object's own address.
        return type == QAccessible::ActionInterface && !actionNames().isEmpty()
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }

    QStringList actionNames() const override
    {
        const std::optional<PaintedPart> shown = current();
        return shown ? shown->actions : QStringList();
    }
    void doAction(const QString &name) override
    {
        // The action is checked against the part's present list, so a late request for a part that
        // has gone, or for an action it no longer offers, does nothing.
        const int at = index();
        if (at >= 0 && m_parts.part(at).actions.contains(name))
            m_parts.act(at, name);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The widget is tested first, so the source is not asked for an index once the widget is
    // destroyed.
    int index() const { return m_widget ? m_parts.indexOf(m_key) : -1; }
    std::optional<PaintedPart> current() const
    {
        // The index is used at once and not kept, since a new layout can give the same key another
        // index.
        const int at = index();
        return at >= 0 ? std::optional(m_parts.part(at)) : std::nullopt;
    }

    QPointer<QWidget> m_widget;
    PaintedParts &m_parts;
    QString m_key;
};

// The widget: its painted parts, then its own child widgets.
class PaintedAccessible : public QAccessibleWidget {
public:
    PaintedAccessible(QWidget *widget, QAccessible::Role role, std::unique_ptr<PaintedParts> parts)
        : QAccessibleWidget(widget, role)
        , m_parts(std::move(parts))
    {
    }

    // The body runs before `m_parts` is destroyed, so the children go while the source they refer
    // to still exists. They were registered with Qt by id and are deleted the same way.
    ~PaintedAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return m_parts->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface *child(int index) const override
    {
        const int painted = m_parts->count();
        if (index < 0)
            return nullptr;
        // With 12 painted parts, index 12 is the widget's own child 0 and index 13 its child 1.
        if (index >= painted)
            return QAccessibleWidget::child(index - painted);
        const QString key = m_parts->part(index).key;
        // The cache goes by key, not index: a part that moves from 3 to 5 keeps the interface made
        // for it at 3. Keys must therefore be unique within a widget, or two parts would share one
        // interface. Entries stay until the destructor, so a key that returns finds its earlier
        // interface.
        if (const auto id = m_children.constFind(key); id != m_children.cend())
            return QAccessible::accessibleInterface(*id);
        auto *made = new PartAccessible(widget(), *m_parts, key);
        m_children.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The child is matched by its interface, then its key gives the present index, which is -1
        // when the part has gone. Only a child that is not in the cache is looked for among the
        // widget's own, whose indexes are moved up by the number of parts.
        for (auto id = m_children.cbegin(); id != m_children.cend(); ++id) {
            if (QAccessible::accessibleInterface(*id) == child)
                return m_parts->indexOf(id.key());
        }
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : m_parts->count() + own;
    }

private:
    std::unique_ptr<PaintedParts> m_parts;
    mutable QHash<QString, QAccessible::Id> m_children;
};

struct Installed {
    QAccessible::Role role;
    PaintedPartsOf partsOf;
};

QHash<QString, Installed> &installed()
{
    static QHash<QString, Installed> classes;
    return classes;
}

QAccessibleInterface *paintedFactory(const QString &className, QObject *object)
{
    // Null for a class not in the table leaves the object to Qt's other factories.
    const auto found = installed().constFind(className);
    if (found == installed().cend() || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return new PaintedAccessible(widget, found->role, found->partsOf(widget));
}

} // namespace

void installPaintedAccessibility(const char *className, QAccessible::Role role, PaintedPartsOf partsOf)
{
    // The static is initialised once, so Qt receives the factory a single time however many
    // classes are installed; the comma expression only gives it a value to hold.
    static const bool factory = (QAccessible::installFactory(paintedFactory), true);
    Q_UNUSED(factory);
    installed().insert(QString::fromLatin1(className), { role, partsOf });
}
