#include "library/ProjectIntakeSteps.h"
#include "model/CullError.h"

#include <algorithm>

namespace ProjectIntake {

namespace {

// One look inside the other: "a" and "a/b", in either order; "a" and "ab" are apart.
bool nested(const QString &look, const QString &other)
{
    return look.startsWith(other + u'/') || other.startsWith(look + u'/');
}

} // namespace

// Several looks of one portrait client become one project: its root the deepest folder holding every
// look, each look's photos under the look's path relative to that root. No type is recognised: the
// photographer said what the shoot is.
Prepared prepareLooks(const QStringList &looks, const Progress &progress, const Services &services)
{
    const QString root = commonFolder(looks);
    const qsizetype prefixLength = prefixOf(root).size();
    QStringList accepted;
    QList<InputPhoto> inputs;
    QStringList warnings;
    for (qsizetype i = 0; i < looks.size(); ++i) {
        const QString look = looks.at(i).mid(prefixLength);
        if (std::any_of(accepted.cbegin(), accepted.cend(),
                [&](const QString &other) { return nested(look, other); }))
            throw CullError(QStringLiteral("请选择各套造型的文件夹，避免包含关系。"));
        const QString name = nameOf(looks.at(i));
        progress(int(i), int(looks.size()), name);
        const QList<InputPhoto> photos = list(services, looks.at(i), true);
        if (photos.isEmpty()) {
            warnings.append(name + QStringLiteral("：没有可识别的照片"));
            continue;
        }
        accepted.append(look);
        const QString prefix = look + u'/';
        for (InputPhoto photo : photos) {
            photo.path.prepend(prefix);
            if (photo.rawCompanion)
                photo.rawCompanion->path.prepend(prefix);
            inputs.append(std::move(photo));
        }
    }
    if (inputs.isEmpty())
        throw CullError(QStringLiteral("没有可导入的造型照片。"));

    WeddingJob job;
    job.root = folderUrl(root);
    job.recursive = true;
    job.inputs = std::move(inputs);
    job.shootingType = ShootingType::portrait;
    job.typeSuggestion = TypeSuggestion { ShootingType::portrait, QStringLiteral("同一客人的多套造型") };
    job.folderImport = false;
    job.projectTitle = nameOf(root) + QStringLiteral(" · 多套肖像");
    job.lookFolders = accepted;
    return Prepared { { job }, { job.id }, warnings };
}

} // namespace ProjectIntake
