#pragma once

#include "gallery/BurstPick.h"
#include "gallery/CardGeometry.h"
#include "model/FinderColor.h"
#include "model/GalleryStatus.h"
#include "model/ManualChoice.h"
#include "model/Photo.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

class MainView;
class QPainter;

// What a photo card's body shows below its title and what its painted controls do: the full body (topics,
// where the verdict comes from, the reason or comparison line, stars and actions) or, in burst and
// similar-frame sections, the footer's keep-or-replace control or "不留". Read from the workspace and the
// window when the card is painted or clicked; it keeps nothing.
//
// Thread contract: main thread.
struct CardBodyLook {
    enum class Origin { none, text, replaced }; // none while no project is open
    enum class Reason { text, review, comparison };

    QString id;
    QString name;
    GalleryStatus status = GalleryStatus::exclude;
    std::optional<ManualChoice> decision;
    bool unreadable = false;
    bool interactive = false; // a project is open and the photo is readable
    QString topics; // "读取异常", the topics joined by " · ", or "未分类"
    bool tagged = false; // gold topics, else muted
    Origin origin = Origin::none;
    QString originText; // `origin`, or "替代入选 · 查看 N 张原参考"
    QList<QString> replaced;
    bool deferred = false; // "已标记稍后看 · 恢复" is offered
    Reason reason = Reason::text;
    QString reasonText;
    QString reasonHelp;
    QString reasonAccessible;
    QString reference; // the comparison button's reference photo
    int rating = 0;
    bool keep = false; // "保留" is offered
    bool exclude = false; // "不要" is offered
    bool inspector = false;
    std::optional<FinderColor> color;
    std::optional<BurstPick> pick; // burst footer of a photo that is not kept
    bool unkeep = false; // burst footer of a kept photo: "不留"
};

CardBodyLook cardBodyLook(const MainView &view, const Photo &photo, bool inBurst);

// Whether the card shows where its verdict comes from and the deferred review's button: for the shape.
bool showsOrigin(const MainView &view);
bool showsDeferred(const MainView &view, const QString &id);

// The acting set of a card: every marked photo when the photo is marked and more than one is, else the
// photo alone.
QSet<QString> cardTargets(const MainView &view, const QString &id);

// A painted control of a card.
enum class CardControl {
    openLarge,
    origin,
    deferred,
    reason,
    star, // with `star` 1 to 5
    keep,
    exclude,
    inspector,
    color,
    topics,
    more, // the actions' "more" menu, or the burst footer's
    footer, // the keep-or-replace control, or "不留"
};

struct CardHit {
    CardControl control = CardControl::keep;
    QRectF rect;
    int star = 0;
    QString toolTip;
    QString accessibleName;

    bool operator==(const CardHit &) const = default;
};

// The card's controls and where they lie; none on a card that isn't interactive.
QList<CardHit> cardControls(const CardParts &parts, const CardBodyLook &look);

// Paints the body's rows below the title and the open-large button; `hits` are the card's controls
// (`cardControls`), `held` the control held down.
void paintCardBody(QPainter &painter, const CardParts &parts, const CardBodyLook &look,
    const QList<CardHit> &hits, const std::optional<CardHit> &held);

// The body's measures for `CardMetrics`.
double caption2Line();
double deferredButtonHeight();
double actionLineHeight();
double footerButtonHeight();
