// Times one full vision inspection of a 1280-pixel photo on one core, split by request. `pose` is the
// whole body-pose request once the picture's faces and objects are known (people counted by faces and the
// object detector's persons, then the network for exactly one person; in the inspection the faces are
// known and the detection is the one the classification then reuses); `network` one forward pass
// of the pose network with its decoding on a 192 × 192 input.
//
// Usage: bench_inspect [photo ...]   (default: the committed vision fixtures, enlarged to 1280 pixels)
// Each request runs once to load its model, then `rounds` times; the median is printed.

#include "analysis/Inspect.h"
#include "CommandLine.h"
#include "imaging/ImageProperties.h"
#include "model/Photo.h"
#include "model/ScanPreview.h"
#include "platform/vision/BodyPose.h"
#include "platform/vision/OnDeviceVision.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 5;

double medianMilliseconds(const std::function<void()> &work)
{
    work(); // loads the model
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("inspect [PHOTO...]") };
    const std::optional<CommandLine::Arguments> read = CommandLine::parse(app.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    QStringList files = read->positional;
    if (files.isEmpty()) {
        for (const char *name : { "vision/chelsea.jpg", "vision/rocket.jpg", "faces/astronaut.jpg" })
            files << QStringLiteral(SV_FIXTURES_DIR "/") + QLatin1String(name);
    }
    const OnDeviceVision vision;
    const auto standardFaces = FaceLandmarks::makeDetector();
    std::printf("%-16s %9s %9s %9s %9s %9s %9s %10s %9s %9s %9s %9s\n", "photo (ms)", "faces", "pose",
        "network", "classify", "people", "animals", "objectness", "attention", "wedding", "animal",
        "portrait");
    for (const QString &file : files) {
        const QImage original(file);
        if (original.isNull()) {
            std::printf("%s: unreadable\n", qPrintable(file));
            continue;
        }
        const QImage image = original.scaled(
            ScanPreview::longSide, ScanPreview::longSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The provider remembers a picture's faces per thread, as the inspection and then the body-pose
        // request ask for them: the faces column times the detector itself, the pose column the request
        // after the faces were asked for, and each whole inspection runs on a fresh copy of the picture
        // (the copy costs about 1 ms).
        const double faces = medianMilliseconds([&] { standardFaces->detect(image); });
        const double pose = medianMilliseconds([&] { vision.bodyPose(image); });
        const QImage input = image.scaled(MoveNet::inputSize, MoveNet::inputSize);
        const double network = medianMilliseconds([&] { BodyPose::skeleton(input); });
        // Classification, people and animals are served by one object detection per picture, which the
        // provider remembers per thread: each is timed on a fresh copy, as if it were asked first.
        const double classify = medianMilliseconds([&] { vision.classify(image.copy()); });
        const double people = medianMilliseconds([&] { vision.humanRectangles(image.copy()); });
        const double animals = medianMilliseconds([&] { vision.animals(image.copy()); });
        const double objectness = medianMilliseconds([&] { vision.objectnessSaliency(image); });
        const double attention = medianMilliseconds([&] { vision.attentionSaliency(image); });
        // Whole inspections, face measures included: in a wedding job (faces and classification; people
        // only for decor frames), in an animal job (also animals and saliency) and in a portrait job
        // (also body pose, for frames the names give no framing).
        const auto whole = [&](ShootingType type) {
            return medianMilliseconds([&] {
                Photo photo;
                photo.path = QFileInfo(file).fileName();
                Intake::inspect(image.copy(), type, ImageProperties {}, photo, vision);
            });
        };
        const double wedding = whole(ShootingType::wedding);
        const double animal = whole(ShootingType::animal);
        const double portrait = whole(ShootingType::portrait);
        std::printf("%-16s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %10.1f %9.1f %9.1f %9.1f %9.1f\n",
            qPrintable(QFileInfo(file).fileName()), faces, pose, network, classify, people, animals,
            objectness, attention, wedding, animal, portrait);
    }
    return 0;
}
