/*
 * Keeps each cascade file as checked XML text and builds classifiers from it on demand. load()
 * fetches the text through one process-wide table, and forThisThread() passes it on with parse()
 * to get the calling thread's classifier, so a further thread costs another parse but no further
 * read of the file.
 */
#include "platform/vision/CascadeModel.h"

#include <QFile>

#include <opencv2/core/persistence.hpp>
#include <opencv2/objdetect.hpp>

namespace {

// A classifier parsed from the text; empty (no cascade) when OpenCV can't read it as one.
cv::CascadeClassifier parse(const CascadeModel::Text &text)
{
    cv::CascadeClassifier cascade;
    try {
        const cv::FileStorage storage(text.xml, cv::FileStorage::READ | cv::FileStorage::MEMORY);
        if (!cascade.read(storage.getFirstTopLevelNode()))
            return {};
    } catch (const cv::Exception &) {
        return {};
    }
    return cascade;
}

VisionModel::Loaded<CascadeModel::Text> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto text = std::make_shared<CascadeModel::Text>(CascadeModel::Text { file.readAll().toStdString() });
    // The classifier parsed here is thrown away; it only proves that the text is a cascade before
    // the text is kept.
    if (text->xml.empty() || parse(*text).empty())
        return {};
    return { std::move(text), {} };
}

} // namespace

namespace CascadeModel {

VisionModel::Loaded<Text> load(const QString &path)
{
    static const VisionModel::Files<Text> files(&read);
    return files.get(path);
}

cv::CascadeClassifier *forThisThread(const QString &path)
{
    const VisionModel::Loaded<Text> loaded = load(path);
    if (!loaded.model)
        return nullptr;
    return &VisionModel::perThread<cv::CascadeClassifier>(loaded.model, &parse);
}

} // namespace CascadeModel
