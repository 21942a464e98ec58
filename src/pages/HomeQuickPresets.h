#pragma once

#include "model/ShootingType.h"

#include <QList>
#include <QString>
#include <QWidget>

class Desk;
class QAbstractButton;

// The start page's one-click imports for six known kinds of shoot: each card imports the folders chosen
// in a folder panel with its shooting type forced on every new project. The cards are disabled while the
// workspace is busy; no card is ever shown as chosen.
//
// Thread contract: main thread, as every widget.
class HomeQuickPresets : public QWidget {
    Q_OBJECT

public:
    struct Preset {
        ShootingType type;
        QString symbol;
        QString title;
        QString subtitle;
    };
    // The six presets in their order.
    static const QList<Preset> &presets();
    // The folder panel's accept text for a preset: "按「" + the type's display name + "」导入".
    static QString prompt(ShootingType type);

    explicit HomeQuickPresets(Desk &desk, QWidget *parent = nullptr);

    // The card of a preset's type.
    QAbstractButton *card(ShootingType type) const;

signals:
    // A card was clicked: the folder panel should run for this type.
    void chosen(ShootingType type);

private:
    void followBusy();

    Desk &m_desk;
    QList<QAbstractButton *> m_cards;
};
