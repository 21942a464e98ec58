/*
 * Builds wedding and plain jobs in memory and opens a controller on one of them. A test takes a
 * job from a builder and hands it to `open`, which stores it first because the controller is then
 * sent to the project by id alone. Changes to the job and a replacement sync must therefore be in
 * place before the controller is built.
 */
#include "DeliveryFixture.h"

#include "ReviewJobs.h"

#include "model/WeddingMomentVocabulary.h"
#include "workspace/DeskRoute.h"

#include <QCoreApplication>

QString frameID(int n)
{
    return id(n);
}

WeddingJob DeliveryTest::weddingJob()
{
    WeddingJob job = reviewJob({ 0, 5, 10, 15, 20, 25, 30, 30.3 });
    job.shootingType = ShootingType::wedding;
    job.photos[0].rawCompanion = OriginalFile { QStringLiteral("IMG_0001.CR3"), 30, 1 };
    job.photos[7].rawCompanion = OriginalFile { QStringLiteral("IMG_0008.DNG"), 30, 1 };
    // Photos count from 0 and ids from 1: photos[4] is the frame id(5) names, so it carries both
    // this error and a keep decision.
    job.photos[4].error = QStringLiteral("无法读取");
    job.decisions = { { id(1), ManualChoice::keep }, { id(2), ManualChoice::keep },
        { id(3), ManualChoice::keep }, { id(4), ManualChoice::exclude }, { id(5), ManualChoice::keep },
        { id(6), ManualChoice::review }, { id(7), ManualChoice::keep }, { id(8), ManualChoice::keep } };
    job.finderColors
        = std::map<QString, FinderColor> { { id(1), FinderColor::red }, { id(3), FinderColor::blue } };
    job.ratings = std::map<QString, int> { { id(1), 2 }, { id(2), 3 }, { id(3), 3 }, { id(4), 5 } };
    const Topic ceremony = momentTopic(WeddingMoment::ceremony);
    const Topic banquet = momentTopic(WeddingMoment::banquet);
    job.manualTopics = std::map<QString, QList<Topic>> { { id(1), { ceremony } },
        { id(3), { ceremony, banquet } }, { id(7), { banquet } }, { id(8), { Topic::bride } } };
    job.rules.momentMinimums
        = std::map<WeddingMoment, int> { { WeddingMoment::ceremony, 3 }, { WeddingMoment::toast, 1 } };
    return job;
}

WeddingJob DeliveryTest::plainJob(int count, int inFirst, const QString &first)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/plain/"));
    job.finished = true;
    job.shootingType = ShootingType::general;
    job.plan = std::map<QString, Proposal>();
    for (int i = 0; i < count; ++i) {
        // Numbering runs on across the folders: plainJob(3, 2, "a") gives a/IMG_0001.JPG,
        // a/IMG_0002.JPG and misc/IMG_0003.JPG.
        const QString folder = i < inFirst ? first : QStringLiteral("misc");
        Photo photo
            = frame(QStringLiteral("%1/IMG_%2.JPG").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')), 5.0 * i);
        giveContent(photo);
        job.decisions[photo.path] = ManualChoice::keep;
        job.photos.append(photo);
    }
    return job;
}

Desk &DeliveryTest::open(WeddingJob job, const std::function<void(WeddingJob &)> &change)
{
    if (change)
        change(job);
    store({ job });
    DeskServices services = probe.services();
    if (sync)
        services.syncXMP = sync;
    // A second call destroys the earlier controller, so references returned before it dangle.
    m_desk = std::make_unique<Desk>(services);
    m_desk->navigate(DeskRoute::projectPage(job.id));
    return *m_desk;
}

void settle()
{
    // Handles what is pending and returns without waiting, so work still running on another thread
    // may not have arrived.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
