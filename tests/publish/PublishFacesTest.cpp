#include "analysis/Faces.h"
#include "publish/PublishEngine.h"

#include "QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QList<PublishFaceBox> detected(const QImage &image)
{
    const std::optional<QList<Face>> faces = Intake::detectFaces(image);
    EXPECT_TRUE(faces.has_value());
    QList<PublishFaceBox> boxes;
    for (const Face &face : faces.value_or(QList<Face>()))
        boxes.append({ face.x, face.y, face.w, face.h });
    return boxes;
}

// The astronaut portrait (512 × 512) on a flat grey frame at `position`.
QImage framed(QSize frame, QPoint position)
{
    QImage image(frame, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter(&image).drawImage(position, QImage(QStringLiteral(SV_FIXTURES_DIR "/faces/astronaut.jpg")));
    return image;
}

PublishSettings fill()
{
    PublishSettings settings;
    settings.fit = PublishFit::fill;
    return settings;
}

// The size a target's picture is rendered at here. dlib's face scan is template code built into the
// test's own objects, so under the sanitizers a scan of every full-size render takes minutes; half the
// size keeps the target's aspect ratio, so the crop, and the face it must keep or lose, are the same.
PublishSpec rendered(PublishTarget target)
{
    PublishSpec spec = PublishTargets::spec(target);
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    spec = { spec.width / 2, spec.height / 2 };
#endif
#endif
    return spec;
}

// Whether every face box, as placed on the canvas, lies inside it.
bool allInside(const QImage &picture, const QList<PublishFaceBox> &faces, const PublishSpec &spec)
{
    const QSizeF canvas(spec.width, spec.height);
    const QRectF placed = *PublishEngine::placement(picture.size(), canvas, PublishEngine::Fit::cover, faces);
    for (const PublishFaceBox &face : faces) {
        const QRectF box(placed.x() + face.x * placed.width(), placed.y() + face.y * placed.height(),
            face.w * placed.width(), face.h * placed.height());
        if (!QRectF(QPointF(0, 0), canvas).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(box))
            return false;
    }
    return true;
}

TEST(PublishFacesTest, AFaceAtTheEdgeOfTheFrameStaysInEveryTarget)
{
    // At the right edge of a 2:1 frame, and atop a 1:3 one: a centred crop misses the face on every target.
    const QImage frames[] = { framed({ 2048, 1024 }, { 1536, 256 }), framed({ 512, 1536 }, { 0, 0 }) };
    for (const QImage &frame : frames) {
        SCOPED_TRACE(frame.width());
        const QList<PublishFaceBox> faces = detected(frame);
        ASSERT_EQ(faces.size(), 1);
        for (const PublishTarget target : allCases<PublishTarget>()) {
            SCOPED_TRACE(rawValue(target).toStdString());
            const PublishSpec spec = rendered(target);
            EXPECT_TRUE(allInside(frame, faces, spec));
            const QImage aware = PublishEngine::render(frame, spec, fill(), faces);
            EXPECT_EQ(detected(aware).size(), 1);
            const QImage centred = PublishEngine::render(frame, spec, fill(), {});
            EXPECT_EQ(detected(centred).size(), 0);
        }
    }
}

TEST(PublishFacesTest, AnOffCentreGroupKeepsEveryFace)
{
    const QImage frame(QStringLiteral(SV_FIXTURES_DIR "/faces/group-six-off-centre.jpg"));
    QFile truthFile(QStringLiteral(SV_FIXTURES_DIR "/faces/group-six-off-centre.json"));
    ASSERT_TRUE(truthFile.open(QIODevice::ReadOnly));
    const QJsonArray truth
        = QJsonDocument::fromJson(truthFile.readAll()).object().value("group-six-off-centre.jpg").toArray();
    ASSERT_EQ(truth.size(), 6);
    QList<PublishFaceBox> faces;
    for (const QJsonValue &value : truth) {
        const QJsonArray box = value.toArray(); // left, top, width, height in pixels from the top left
        const double w = frame.width(), h = frame.height();
        faces.append({ box[0].toDouble() / w, 1 - (box[1].toDouble() + box[3].toDouble()) / h,
            box[2].toDouble() / w, box[3].toDouble() / h });
    }
    for (const PublishTarget target : allCases<PublishTarget>()) {
        SCOPED_TRACE(rawValue(target).toStdString());
        const PublishSpec spec = PublishTargets::spec(target);
        EXPECT_TRUE(allInside(frame, faces, spec));
        EXPECT_EQ(detected(PublishEngine::render(frame, spec, fill(), faces)).size(), 6);
    }
    // Without the boxes the centred 9:16 crop misses the group.
    EXPECT_LT(detected(PublishEngine::render(frame, { 1080, 1920 }, fill(), {})).size(), 6);
}

} // namespace
