#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// One painted part of a widget (a grid's card or header, a star of a rating, a picker's cell) as
// assistive technology reads it.
struct PaintedPart {
    // Names the part for as long as it is shown: the widget may lay itself out anew between two questions.
    QString key;
    QAccessible::Role role = QAccessible::ListItem;
    QString name;
    // Given as the user text: Qt has no identifier text here ("capture-scene-3", "compare-pick-…").
    QString identifier;
    QString description;
    QAccessible::State state;
    QRect rect; // on the screen
    QStringList actions; // the first is the default one
};

// What a widget that paints its parts tells about them, asked afresh each time.
class PaintedParts {
public:
    virtual ~PaintedParts() = default;

    // The parts shown now, in the widget's order.
    virtual int count() const = 0;
    virtual PaintedPart part(int index) const = 0;
    // Where the part named `key` is now; -1 once it is gone.
    virtual int indexOf(const QString &key) const = 0;
    // Runs one of the actions of the part at `index`.
    virtual void act(int index, const QString &action) = 0;
};

// Makes the painted parts of every widget of class `className` (its `metaObject()->className()`) its
// accessible children, each found again by its key, named, with its state and identifier and its actions.
// The parts come first and the widget's own child widgets (scroll bars) after them, so that the child
// indexes an item view reports in its own accessibility events are the rows it paints. `partsOf` makes
// what the parts of one such widget are read from; `role` is the widget's own. Installed once per class
// name, before the first widget of the class is asked about.
//
// Thread contract: main thread.
using PaintedPartsOf = std::unique_ptr<PaintedParts> (*)(QWidget *widget);
void installPaintedAccessibility(const char *className, QAccessible::Role role, PaintedPartsOf partsOf);
