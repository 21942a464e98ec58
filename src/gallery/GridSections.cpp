/*
 * Turns the gallery's lists into the one sequence of sections the grid shows, and builds the key
 * its scroll position belongs to. Only the first list with content is used, so sections of
 * different kinds are never mixed.
 */
#include "gallery/GridSections.h"

QList<GridSection> gridSections(const GallerySections &gallery, const QHash<QString, GalleryStatus> &statusByID)
{
    QList<GridSection> sections;
    if (!gallery.reviews.isEmpty()) {
        for (int i = 0; i < gallery.reviews.size(); ++i) {
            const ReviewCluster &cluster = gallery.reviews[i];
            // `i` is kept as the section's source, which leads back to the cluster it came from;
            // the last value says whether the cards belong to a burst or similar-frame section.
            sections.append({ GridSection::Kind::review, i, reviewHeader(cluster), cluster.photos, false });
        }
    } else if (!gallery.scenes.isEmpty()) {
        for (int i = 0; i < gallery.scenes.size(); ++i) {
            const SceneSection &scene = gallery.scenes[i];
            sections.append({ GridSection::Kind::scene, i, sceneHeader(scene, statusByID), scene.photoIDs, true });
        }
    } else if (!gallery.similarGroups.isEmpty()) {
        for (int i = 0; i < gallery.similarGroups.size(); ++i) {
            const BurstSection &group = gallery.similarGroups[i];
            sections.append({ GridSection::Kind::similar, i, similarHeader(group), group.photoIDs, true });
        }
    } else if (!gallery.ids.isEmpty()) {
        // The flat section stands for no review, scene or group, hence the source -1.
        sections.append({ GridSection::Kind::flat, -1, std::nullopt, gallery.ids, false });
    }
    return sections;
}

QString gridScrollKey(GalleryStatus filter, std::optional<Topic> topic, std::optional<FinderColor> color)
{
    QString key = rawValue(filter);
    if (topic)
        key += rawValue(*topic);
    if (color)
        key += rawValue(*color);
    return key;
}
