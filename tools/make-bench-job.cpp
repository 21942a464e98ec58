// Writes a seeded, scanned wedding job document for the job round-trip benchmark: COUNT photos, each
// with its input entry, 192 colour-block values, two faces with every measurement, topics and
// technical evidence; bursts of four in the groups, a proposal per photo and the photographer's edits on
// a share of them. The same seed always gives the same document. Built beside bench/job_roundtrip.
//
//     make-bench-job OUTPUT [COUNT=5000] [SEED=1]

#include "model/Json.h"
#include "model/WeddingJob.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdint>
#include <cstdio>

namespace {

struct XorShift {
    uint64_t state;
    uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    int below(int bound) { return int(next() % uint64_t(bound)); }
    double unit() { return double(next() >> 11) / double(1ULL << 53); } // 0 <= u < 1
};

// A version-4 UUID drawn from the seeded generator, so that the same seed gives the same ids.
QUuid seededUuid(XorShift &random)
{
    QByteArray bytes;
    for (int i = 0; i < 2; ++i) {
        const uint64_t word = random.next();
        bytes.append(reinterpret_cast<const char *>(&word), sizeof word);
    }
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

Face face(XorShift &random, double left)
{
    const double h = 0.08 + 0.2 * random.unit();
    return Face {
        .x = left + 0.1 * random.unit(),
        .y = 0.3 + 0.3 * random.unit(),
        .w = h * 0.75,
        .h = h,
        .eyeHint = random.below(10) == 0,
        .eyeOpenness = 0.1 + 0.3 * random.unit(),
        .yaw = random.unit() - 0.5,
        .appearance = random.next(),
        .detail = 5.0 + 30.0 * random.unit(),
        .eyeObstruction = false,
        .pitch = 0.2 * random.unit() - 0.1,
        .mouthOpening = 0.4 * random.unit(),
    };
}

WeddingJob makeJob(int count, uint64_t seed)
{
    XorShift random { seed * 0x9E3779B97F4A7C15ULL + 1 };
    WeddingJob job;
    job.id = seededUuid(random);
    job.root = QUrl::fromLocalFile(QStringLiteral("/srv/照片/2024-05-18 婚礼/"));
    job.recursive = true;
    job.finished = true;
    job.shootingType = ShootingType::wedding;
    job.plan.emplace();
    job.ratings.emplace();
    job.momentAnchors.emplace();

    const QList<Topic> topics = allCases<Topic>();
    const QList<WeddingMoment> moments = allCases<WeddingMoment>();
    const QString camera = QStringLiteral("ILCE-7M4 5012345");
    double captured = 737717400.0;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("A7M4/DSC%1.JPG").arg(i + 1, 5, 10, QLatin1Char('0'));
        captured += random.below(4) == 0 ? 5.0 + 60.0 * random.unit() : 0.1 + 0.4 * random.unit();
        const double modified = captured + 3600.0;
        job.inputs.append(
            InputPhoto { .path = path, .size = 9'000'000 + random.below(8'000'000), .modified = modified });

        Photo photo;
        photo.path = path;
        photo.size = job.inputs.back().size;
        photo.modified = modified;
        photo.captured = captured;
        photo.camera = camera;
        photo.width = 7008;
        photo.height = 4672;
        photo.preview = QStringLiteral("%1.jpg").arg(i);
        photo.fingerprint = random.next();
        photo.blocks.reserve(192);
        for (int v = 0; v < 192; ++v)
            photo.blocks.append(random.below(256));
        photo.sharpness = 2.0 + 20.0 * random.unit();
        photo.clipped = 0.05 * random.unit();
        photo.faces = { face(random, 0.15), face(random, 0.55) };
        photo.topics = QList<Topic> { topics[random.below(int(topics.size()))], Topic::couple };
        photo.technical = TechnicalEvidence { .smear = false, .flashFired = random.below(5) == 0 };
        photo.topicRevision = 10;
        photo.momentHints = QList<WeddingMoment> { moments[(i * moments.size()) / count] };
        job.photos.append(photo);

        job.plan->emplace(path,
            Proposal { .state = random.below(3) == 0 ? ProposalState::alternate : ProposalState::keep,
                .reason = QStringLiteral("连拍中更清晰 · 双人互动"),
                .main = i % 4 == 0,
                .fillScore = 100.0 * random.unit() });
        if (random.below(10) == 0)
            job.decisions.emplace(path, ManualChoice::keep);
        if (random.below(8) == 0)
            job.ratings->emplace(path, 1 + random.below(5));
        if (i % 400 == 0)
            job.momentAnchors->append(MomentAnchor { .id = path,
                .time = captured,
                .camera = camera,
                .moment = moments[(i * moments.size()) / count] });
    }
    for (int first = 0; first < count; first += 4) {
        PhotoGroup burst { .id = seededUuid(random) };
        for (int i = first; i < std::min(count, first + 4); ++i)
            burst.photos.append(job.photos[i].path);
        if (first % 40 == 0)
            job.cloudNotes.emplace(burst.id, QStringLiteral("留第二张"));
        job.groups.append(burst);
    }
    return job;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool countOk = true, seedOk = true;
    const int count = arguments.size() > 2 ? arguments[2].toInt(&countOk) : 5000;
    const qulonglong seed = arguments.size() > 3 ? arguments[3].toULongLong(&seedOk) : 1;
    if (arguments.size() < 2 || !countOk || !seedOk || count < 1) {
        std::fprintf(stderr, "usage: make-bench-job OUTPUT [COUNT=5000] [SEED=1]\n");
        return 2;
    }
    try {
        QSaveFile file(arguments[1]);
        if (!file.open(QIODevice::WriteOnly) || file.write(writeJobDocument(makeJob(count, seed))) < 0
            || !file.commit()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(file.errorString()));
            return 1;
        }
    } catch (const CullError &error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
    return 0;
}
