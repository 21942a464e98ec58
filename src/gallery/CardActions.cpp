/*
 * Routes a hit on a card to its effect. run handles the controls that act at once and returns
 * false for those that need a menu, which fillMenu then fills; the footer belongs to either one,
 * depending on the kind of its pick. Rating, keeping, excluding, topics and colour apply to
 * cardTargets, which may be the whole marked selection, while the other controls of run concern
 * the clicked photo.
 */
#include "gallery/CardActions.h"

#include "gallery/ColorMenu.h"
#include "gallery/RatingStars.h"
#include "grouping/PhotoComparison.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "workspace/Desk.h"

namespace {

// A comparison of `reference` alone, with `others` appended as its candidates.
PhotoComparison comparisonOf(const QString &reference, const QList<QString> &others)
{
    // The reference has to be a member before the candidates are appended, so it comes first in
    // the list.
    PhotoComparison comparison;
    comparison.reference = reference;
    comparison.members = { reference };
    comparison.append(others);
    return comparison;
}

} // namespace

namespace CardActions {

bool run(MainView &view, const Photo &photo, const QList<QString> &galleryIDs, const CardBodyLook &look,
    const CardHit &hit)
{
    Desk &desk = view.desk();
    const QSet<QString> targets = cardTargets(view, photo.path);
    switch (hit.control) {
    case CardControl::openLarge:
        view.setZoomPhoto(photo);
        return true;
    case CardControl::origin:
        // The clicked photo is the reference here and the photos it replaced are the candidates.
        view.setComparison(comparisonOf(photo.path, look.replaced));
        return true;
    case CardControl::deferred:
        desk.setDeferred({ photo.path }, false);
        return true;
    case CardControl::reason:
        // Under the review reason the desk builds the comparison from the gallery's order.
        // Otherwise the roles are the reverse of the origin control: the proposal's reference
        // leads and the clicked photo is the candidate.
        if (look.reason == CardBodyLook::Reason::review)
            view.setComparison(desk.reviewComparison(photo.path, galleryIDs));
        else
            view.setComparison(comparisonOf(look.reference, { photo.path }));
        return true;
    case CardControl::star:
        desk.setRating(RatingStars::choice(look.rating, hit.star), targets);
        return true;
    case CardControl::keep:
        view.change(targets, ManualChoice::keep);
        return true;
    case CardControl::exclude:
        view.change(targets, ManualChoice::exclude);
        return true;
    case CardControl::inspector:
        view.setQuickInspectPhoto(photo);
        return true;
    case CardControl::topics:
        view.editTags(targets);
        return true;
    case CardControl::footer:
        // Taking back a keep from the footer affects this photo alone, even when it belongs to a
        // larger marked selection.
        if (look.unkeep) {
            view.change({ photo.path }, ManualChoice::exclude);
            return true;
        }
        if (look.pick && look.pick->kind != BurstPick::Kind::menu) {
            actOn(desk, *look.pick);
            return true;
        }
        // A menu pick ends here, and fillMenu takes the same hit.
        return false;
    case CardControl::color:
    case CardControl::more:
        return false;
    }
    return false;
}

bool fillMenu(Menu &menu, MainView &view, const Photo &photo, const CardBodyLook &look, const CardHit &hit)
{
    switch (hit.control) {
    case CardControl::color: {
        const QSet<QString> targets = cardTargets(view, photo.path);
        // The targets are copied into the callback, so the colour goes to the photos that were
        // marked when the menu was filled.
        ColorMenuLook::fill(menu, look.color, QStringLiteral("无颜色标记"),
            [&view, targets](std::optional<FinderColor> color) { setColor(view, color, targets); });
        return true;
    }
    case CardControl::more:
        fillMoreMenu(menu, view, photo, look);
        return true;
    case CardControl::footer:
        if (look.pick && look.pick->kind == BurstPick::Kind::menu) {
            fillBurstPickMenu(menu, view.desk(), *look.pick);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void setColor(MainView &view, std::optional<FinderColor> color, const QSet<QString> &targets)
{
    view.desk().setColor(color, targets);
    // A single photo gets no notice; with three targets the text names 3.
    if (targets.size() >= 2)
        view.flashBatchNotice(QStringLiteral("已批量设置 %1 张颜色标记 · Ctrl+Z 可撤销").arg(targets.size()));
}

void fillMoreMenu(Menu &menu, MainView &view, const Photo &photo, const CardBodyLook &look)
{
    const QString id = photo.path;
    // The menu is the context object of these connections, so they end with it. Photo and id are
    // captured by value because the caller's references need not last until an item is triggered.
    QObject::connect(menu.addAction(QStringLiteral("100% 局部验片窗")), &QAction::triggered, &menu,
        [&view, photo] { view.setQuickInspectPhoto(photo); });
    QObject::connect(menu.addAction(QStringLiteral("重命名…")), &QAction::triggered, &menu,
        [&view, photo] { view.setRenamingPhoto(photo); });
    if (look.status != GalleryStatus::review)
        QObject::connect(menu.addAction(QStringLiteral("送复核")), &QAction::triggered, &menu,
            [&view, targets = cardTargets(view, id)] { view.change(targets, ManualChoice::review); });
    // The same test as in cardTargets, used here only for the wording: the action receives the
    // clicked id either way.
    const bool several = view.marked().contains(id) && view.marked().size() > 1;
    QObject::connect(
        menu.addAction(several ? QStringLiteral("对比所选（Y）") : QStringLiteral("锁定对比（Y）")),
        &QAction::triggered, &menu, [&view, id] { view.openComparison(id); });
    // Passing no choice clears the manual decision, so the item appears only where there is one.
    if (look.decision)
        QObject::connect(menu.addAction(QStringLiteral("恢复自动结果")), &QAction::triggered, &menu,
            [&view, id] { view.desk().choices({ id }, std::nullopt); });
}

} // namespace CardActions
