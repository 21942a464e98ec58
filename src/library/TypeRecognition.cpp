/*
 * Tries the evidence from cheapest to dearest and returns at the first clear answer, so pictures
 * are decoded only when no name settles the type. Sample names and sample pictures are two
 * separate voting rounds over the same thinned list, both judged by dominant but with different
 * totals and fractions. When neither round nor a folder name decides, the result is the general
 * type with a sentence saying why.
 */
#include "library/TypeRecognition.h"

#include "library/TypeRecognitionInternal.h"
#include "model/FilePath.h"
#include "platform/vision/OnDeviceVision.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace GenreRecognition {

namespace {

constexpr int sampleCount = 12;
// Of 10 samples, seven must agree by name but only six by picture; of 12, both rounds need eight.
constexpr double nameFraction = 0.65;
constexpr double pictureFraction = 0.6;

QString localPath(const QUrl &url)
{
    // Percent escapes are decoded, since the name hints could not match Chinese text in its
    // escaped form.
    return url.path(QUrl::FullyDecoded);
}

std::optional<ShootingType> sampleNameType(const QUrl &sample, const QString &rootPath)
{
    const QString path = localPath(sample);
    if (const auto type = nameType(FilePath::stem(lastName(path))))
        return type;
    // A photo lying in the root itself would only repeat the root's name, which already said nothing.
    const QString folder = FilePath::folder(QDir::cleanPath(path));
    // A plain string comparison is enough only because both sides went through cleanPath; the
    // caller must pass rootPath cleaned.
    if (folder == rootPath)
        return std::nullopt;
    return nameType(lastName(folder));
}

} // namespace

std::optional<ShootingType> dominant(const QList<ShootingType> &votes, int total, double fraction)
{
    if (total < 1)
        return std::nullopt;
    std::map<ShootingType, int> counts;
    for (ShootingType vote : votes)
        ++counts[vote];
    if (counts.empty())
        return std::nullopt;
    // max_element returns the first of several equal counts, hence the separate tie test below.
    const auto top = std::max_element(
        counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    const int c = top->second;
    // Samples without a vote still weigh in through total: 8 votes of 12 give 0.667 and pass 0.65,
    // 7 give 0.583 and fail.
    if (c < (total == 1 ? 1 : 2) || double(c) / double(total) < fraction)
        return std::nullopt;
    const bool tie = std::any_of(counts.begin(), counts.end(),
        [&](const auto &entry) { return entry.first != top->first && entry.second == c; });
    if (tie)
        return std::nullopt;
    return top->first;
}

SampleLook lookOnDevice(const QUrl &sample)
{
    static const OnDeviceVision vision;
    return visualType(sample, vision);
}

TypeSuggestion infer(const QUrl &root, const QList<QUrl> &samples, const std::function<bool()> &cancelled,
    const LookAtSample &look)
{
    const QString rootPath = QDir::cleanPath(localPath(root));
    const QString rootName = lastName(rootPath);
    if (const auto type = nameType(rootName))
        return { *type, QStringLiteral("根据项目文件夹名称建议，可手动更改。") };

    const QList<QUrl> thinned = evenlySpaced(samples, sampleCount);
    const int s = int(thinned.size());
    QList<ShootingType> votes;
    for (const QUrl &sample : thinned) {
        if (const auto type = sampleNameType(sample, rootPath))
            votes.append(*type);
    }
    if (const auto type = dominant(votes, s, nameFraction))
        return { *type, QStringLiteral("抽查 %1 张的文件名或子文件夹，主要符合这一类型。").arg(s) };

    // "婚礼/JPG" gets here when its samples are undecided, and the parent "婚礼" then suggests
    // wedding.
    if (genericFolderNames().contains(rootName.toLower())) {
        if (const auto type = nameType(lastName(FilePath::folder(rootPath))))
            return { *type, QStringLiteral("根据底片文件夹的上一级名称建议，可手动更改。") };
    }

    int readable = 0;
    // Name votes must not leak into the picture round, which is measured against readable instead
    // of s.
    votes.clear();
    for (const QUrl &sample : thinned) {
        // Stopping after one readable portrait still suggests portrait, because a total of 1 needs
        // only one vote.
        if (cancelled && cancelled())
            break;
        const SampleLook seen = look(sample);
        readable += seen.readable ? 1 : 0;
        if (seen.type)
            votes.append(*seen.type);
    }
    if (const auto type = dominant(votes, readable, pictureFraction))
        return { *type, QStringLiteral("在本机抽看 %1 张照片，主要画面符合这一类型。").arg(readable) };
    if (readable == 0)
        return { ShootingType::general, QStringLiteral("可用照片不足以判断类型，可以手动指定。") };
    return { ShootingType::general,
        QStringLiteral("抽看 %1 张后类型仍不明确，可以手动指定。").arg(readable) };
}

} // namespace GenreRecognition
