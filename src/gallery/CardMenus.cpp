/*
 * Builds the two menus of a photo card as lists of titles and closures. Which entries appear, and
 * which photos they act on, is settled while the menu is built; the closures carry those values
 * and run later against the view and its desk. Verdicts and exports go through the view, while
 * ratings, colours, splits and group decisions go straight to the desk. The context menu can act
 * on several photos, the burst menu edits just its own.
 */
#include "gallery/CardMenus.h"

#include "gallery/EditEntries.h"
#include "gallery/MomentItems.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QDir>
#include <QUrl>

namespace {

QString compareTitle(bool several)
{
    return several ? QStringLiteral("对比所选（Y）") : QStringLiteral("锁定对比（Y）");
}

// The photo's original: the project's folder with the photo's path appended.
QUrl originalOf(const WeddingJob &job, const Photo &photo)
{
    return QUrl::fromLocalFile(QDir(job.root.toLocalFile()).filePath(photo.path));
}

} // namespace

namespace CardMenus {

QList<MenuEntry> photoContext(
    MainView &view, const Photo &photo, const QList<QString> &galleryIDs, const RevealItem &reveal)
{
    // The closures below capture this reference, which names the view's own desk and not a local
    // object, so they stay valid after the function returns.
    Desk &desk = view.desk();
    const std::optional<WeddingJob> &job = desk.job();
    if (!job)
        return {};
    // The address is worked out now and copied into the closure, so the entry doesn't depend on
    // the job still being open when it is chosen.
    const MenuEntry showOriginal { .title = QStringLiteral("在文件管理器中查看原片"),
        .run = [reveal, url = originalOf(*job, photo)] {
            if (reveal)
                reveal(url);
        } };
    if (photo.error)
        return { showOriginal };

    const QString id = photo.path;
    QSet<QString> targets { id };
    if (view.marked().contains(id)) {
        // The set is refilled from the shown photos, so marks outside the grid are left alone.
        // With A, B and C marked and A, B and D shown, a menu on A acts on A and B; one on D acts
        // on D.
        targets.clear();
        for (const QString &shown : galleryIDs) {
            if (view.marked().contains(shown))
                targets.insert(shown);
        }
    }

    QList<MenuEntry> entries;
    if (targets.size() > 1)
        entries.append(MenuEntry::header(QStringLiteral("已选 %1 张").arg(targets.size())));
    entries.append(
        { .title = QStringLiteral("导出所选…"), .run = [&view, targets] { view.requestExport(targets); } });
    entries.append(
        { .title = QStringLiteral("打开大图（空格）"), .run = [&view, photo] { view.setZoomPhoto(photo); } });
    // The title follows the number of targets, but the view receives only this photo's id.
    entries.append(
        { .title = compareTitle(targets.size() >= 2), .run = [&view, id] { view.openComparison(id); } });
    entries.append(MenuEntry::divider());
    entries.append({ .title = QStringLiteral("保留（P）"),
        .run = [&view, targets] { view.change(targets, ManualChoice::keep); } });
    entries.append({ .title = QStringLiteral("不要（X）"),
        .run = [&view, targets] { view.change(targets, ManualChoice::exclude); } });
    entries.append({ .title = QStringLiteral("待复核（U）"),
        .run = [&view, targets] { view.change(targets, ManualChoice::review); } });
    // Deciding for a whole group is offered only for a single target under the review filter, and
    // only when the desk finds a group for it. For a group of 5 the title counts the other 4. The
    // photos are copied because the cluster ends with this block.
    if (targets.size() == 1 && desk.filter() == GalleryStatus::review) {
        if (const std::optional<ReviewCluster> cluster = desk.reviewGroup(id))
            entries.append(
                { .title = QStringLiteral("只留此张，本组其余排除（%1 张）").arg(cluster->photos.size() - 1),
                    .run = [&desk, id, photos = cluster->photos] { desk.keepOnly(id, photos); } });
    }
    entries.append({ .title = QStringLiteral("星级"),
        .submenu = ratingEntries([&desk, targets](int rating) { desk.setRating(rating, targets); },
            QStringLiteral("清除星级"), ClearPlace::first) });
    entries.append({ .title = QStringLiteral("颜色标记"),
        .submenu
        = colorEntries([&desk, targets](std::optional<FinderColor> color) { desk.setColor(color, targets); },
            QStringLiteral("清除颜色")) });
    // A job without a type counts as a wedding.
    if ((!job->shootingType || *job->shootingType == ShootingType::wedding) && photo.captured) {
        QList<MenuEntry> moments;
        // The moment starts at this one photo, so its id is passed even when several are targets.
        for (const MomentItem &item : momentItems(desk, { id }))
            moments.append({ .title = item.title, .run = item.choose });
        entries.append({ .title = QStringLiteral("从这张起指定本机位环节"), .submenu = moments });
    }
    // The rename takes a single photo, so it is left out when several are targets.
    if (targets.size() == 1)
        entries.append(
            { .title = QStringLiteral("重命名…"), .run = [&view, photo] { view.setRenamingPhoto(photo); } });
    entries.append(showOriginal);
    return entries;
}

// Status and decision come from the caller and only choose the entries. Edits use the one-photo
// set, so marks on other cards don't widen them.
QList<MenuEntry> burstPhotoMenu(MainView &view, const Photo &photo, const std::optional<PhotoGroup> &group,
    GalleryStatus status, std::optional<ManualChoice> decision)
{
    Desk &desk = view.desk();
    const QString id = photo.path;
    const QSet<QString> alone { id };
    QList<MenuEntry> entries;
    // Marks affect just the wording here, and all of them count, including photos the context menu
    // would skip as not shown.
    entries.append({ .title = compareTitle(view.marked().contains(id) && view.marked().size() > 1),
        .run = [&view, id] { view.openComparison(id); } });
    // Keeping this photo as well is offered only when it isn't kept yet and the desk lists
    // replacement options for it.
    if (status != GalleryStatus::keep && !desk.replacementOptions(id).isEmpty())
        entries.append({ .title = QStringLiteral("也保留此张"),
            .run = [&view, alone] { view.change(alone, ManualChoice::keep); } });
    if (status != GalleryStatus::review)
        entries.append({ .title = QStringLiteral("送复核"),
            .run = [&view, alone] { view.change(alone, ManualChoice::review); } });
    entries.append({ .title = QStringLiteral("标记颜色"),
        .submenu
        = colorEntries([&desk, alone](std::optional<FinderColor> color) { desk.setColor(color, alone); },
            QStringLiteral("清除颜色标记")) });
    entries.append({ .title = QStringLiteral("评级"),
        .submenu = ratingEntries([&desk, alone](int rating) { desk.setRating(rating, alone); },
            QStringLiteral("取消评级"), ClearPlace::last) });
    entries.append(
        { .title = QStringLiteral("编辑照片主题"), .run = [&view, alone] { view.editTags(alone); } });
    entries.append(
        { .title = QStringLiteral("重命名…"), .run = [&view, photo] { view.setRenamingPhoto(photo); } });
    // The first photo can't begin a new group, since no photo stands before it to stay in the old
    // one. In a group A, B, C the entry appears for B and C. The group is copied into the closure.
    if (group && desk.filter() == GalleryStatus::similar && group->photos.size() >= 2
        && group->photos.first() != id)
        entries.append({ .title = QStringLiteral("从这张拆成新组"),
            .run = [&desk, group = *group, id] { desk.split(group, id); } });
    // Passing no choice takes back the manual decision, so the entry needs one to exist.
    if (decision)
        entries.append({ .title = QStringLiteral("恢复自动结果"),
            .run = [&desk, id] { desk.choices({ id }, std::nullopt); } });
    return entries;
}

} // namespace CardMenus
