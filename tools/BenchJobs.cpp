/*
 * Builds synthetic wedding jobs from a single seeded random generator. Both builders start from
 * the same empty finished job, then walk through capture time, adding for each frame an input, a
 * photo and a proposal, with manual choices, ratings and anchors on some. One makes independent
 * frames in fixed groups of four, the other makes bursts shot by several cameras from recurring
 * spots. Every draw advances the one shared state, so adding, removing or reordering a draw
 * changes everything generated after it.
 */
#include "BenchJobs.h"

#include "model/NaturalOrder.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

// The state must not be zero, since shifts and exclusive-ors of zero give zero forever. The
// builders therefore add a constant to the multiplied seed: seed 0 starts at 1 in one and at 7 in
// the other.
struct XorShift {
    uint64_t state;
    uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Gives 0 to bound - 1; the bound must be positive, as zero would divide by zero.
    int below(int bound) { return int(next() % uint64_t(bound)); }
    // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is just
    // under 1 and is not rounded up to it.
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
    // Sets the version digit to 4 and, in the next line, the variant bits to binary 10, leaving
    // the other bits random: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF there.
    bytes[6] = char((bytes[6] & 0x0F) | 0x40);
    bytes[8] = char((bytes[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

// The height is drawn first because the width follows from it: 0.08 to 0.28 high gives 0.06 to
// 0.21 wide. Braced initializers are evaluated in order, so the sequence of the fields is also the
// sequence of the draws.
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

// A finished wedding job with a seeded id, ready for photos, proposals, ratings and moment anchors.
WeddingJob scannedWedding(XorShift &random)
{
    WeddingJob job;
    job.id = seededUuid(random);
    job.root = QUrl::fromLocalFile(QStringLiteral("/srv/照片/2024-05-18 婚礼/"));
    job.recursive = true;
    job.finished = true;
    job.shootingType = ShootingType::wedding;
    // Fills the three optionals with empty containers; the builders write through them with `->`
    // without asking whether they hold a value.
    job.plan.emplace();
    job.ratings.emplace();
    job.momentAnchors.emplace();
    return job;
}

} // namespace

namespace BenchJobs {

WeddingJob job(int count, uint64_t seed)
{
    XorShift random { seed * 0x9E3779B97F4A7C15ULL + 1 };
    WeddingJob job = scannedWedding(random);

    const QList<Topic> topics = allCases<Topic>();
    const QList<WeddingMoment> moments = allCases<WeddingMoment>();
    const QString camera = QStringLiteral("ILCE-7M4 5012345");
    double captured = 737717400.0;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("A7M4/DSC%1.JPG").arg(i + 1, 5, 10, QLatin1Char('0'));
        // One frame in four follows a long gap. Both branches draw once more, so the choice does
        // not shift the later draws.
        captured += random.below(4) == 0 ? 5.0 + 60.0 * random.unit() : 0.1 + 0.4 * random.unit();
        const double modified = captured + 3600.0;
        job.inputs.append(
            InputPhoto { .path = path, .size = 9'000'000 + random.below(8'000'000), .modified = modified });

        Photo photo;
        photo.path = path;
        // Taken from the input just added, so that the photo and its input agree on the size.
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
        // Spreads the moments evenly over the job in their own order. The index stays in range
        // because i is below count: with 6 moments and 12 photos, photo 5 gets 30 / 12 = 2.
        photo.momentHints = QList<WeddingMoment> { moments[(i * moments.size()) / count] };
        job.photos.append(photo);

        // Every fourth frame is a main one, which matches the first frame of each group built
        // below. The state is drawn apart from that, so a main frame can be an alternate.
        job.plan->emplace(path,
            Proposal { .state = random.below(3) == 0 ? ProposalState::alternate : ProposalState::keep,
                .reason = QStringLiteral("连拍中更清晰 · 双人互动"),
                .main = i % 4 == 0,
                .fillScore = 100.0 * random.unit() });
        if (random.below(10) == 0)
            job.decisions.emplace(path, ManualChoice::keep);
        if (random.below(8) == 0)
            job.ratings->emplace(path, 1 + random.below(5));
        // Photo 0 gives an anchor, so a job with photos has at least one; 1000 photos give three,
        // at 0, 400 and 800.
        if (i % 400 == 0)
            job.momentAnchors->append(MomentAnchor { .id = path,
                .time = captured,
                .camera = camera,
                .moment = moments[(i * moments.size()) / count] });
    }
    // Groups run over consecutive photos and the last takes what is left: ten photos make 4, 4 and
    // 2. Every tenth group gets a note, starting with the first.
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

} // namespace BenchJobs

namespace {

// One section of the wedding day: its folder names its moment, and every frame in it is tagged with its
// setting.
struct ShootSection {
    const char *folder;
    WeddingMoment moment;
    Topic setting;
};

// Listed in the order of the day: the builder walks this table by index as the count of made
// frames grows.
constexpr ShootSection shootSections[] = {
    { "01 妆造", WeddingMoment::preparation, Topic::indoor },
    { "02 接亲", WeddingMoment::pickup, Topic::indoor },
    { "03 仪式", WeddingMoment::ceremony, Topic::outdoor },
    { "04 晚宴", WeddingMoment::banquet, Topic::indoor },
    { "05 敬酒", WeddingMoment::toast, Topic::indoor },
    { "06 送别", WeddingMoment::sendOff, Topic::outdoor },
};

// One body and the camera folder it writes to in every section; `share` of 100 bursts are its own.
struct ShootCamera {
    const char *camera;
    const char *folder;
    const char *prefix;
    int digits;
    int width;
    int height;
    int share;
};

// The shares must add up to 100 for the draw in pickCamera to match them.
constexpr ShootCamera shootCameras[] = {
    { "ILCE-7M4 5012345", "Sony A", "DSC", 5, 7008, 4672, 45 },
    { "ILCE-7M4 5019876", "Sony B", "DSC", 5, 7008, 4672, 35 },
    { "Canon EOS R5 032021001234", "Canon R5", "IMG_", 4, 8192, 5464, 20 },
};

// Where a camera stood: the colour blocks and fingerprint that the frames taken from there vary on.
struct ShootSpot {
    QList<int> blocks;
    quint64 fingerprint = 0;
    int faces = 0;
    // The last burst shot from here, which a repeated view takes again.
    bool shot = false;
    QList<int> shotBlocks;
    quint64 shotPrint = 0;
    QList<Face> shotFaces;
};

ShootSpot shootSpot(XorShift &random)
{
    ShootSpot spot;
    // Three base values of 40 to 209 repeat through the 192 blocks. Each block strays from its
    // base by up to 60 and is clamped: 200 + 60 is stored as 255.
    const int tint[3] = { 40 + random.below(170), 40 + random.below(170), 40 + random.below(170) };
    spot.blocks.reserve(192);
    for (int v = 0; v < 192; ++v)
        spot.blocks.append(std::clamp(tint[v % 3] + random.below(121) - 60, 0, 255));
    spot.fingerprint = random.next();
    spot.faces = random.below(4);
    return spot;
}

// Moves each value by -spread to +spread, within 0 to 255. A spread of 12 draws 0 to 24 and takes
// 12 off.
QList<int> jittered(XorShift &random, const QList<int> &blocks, int spread)
{
    QList<int> result;
    result.reserve(blocks.size());
    for (int value : blocks)
        result.append(std::clamp(value + random.below(2 * spread + 1) - spread, 0, 255));
    return result;
}

// The same bit can be drawn twice, which restores it, so `bits` is the most that can differ and
// not the exact number.
quint64 flipped(XorShift &random, quint64 fingerprint, int bits)
{
    for (int i = 0; i < bits; ++i)
        fingerprint ^= 1ULL << random.below(64);
    return fingerprint;
}

// Walks the shares, taking each one it passes off the draw: 50 is not below 45, becomes 5, and
// falls within the second camera's 35. The result must be a reference into the table, since the
// caller works out the camera's index from its address.
const ShootCamera &pickCamera(XorShift &random)
{
    int draw = random.below(100);
    for (const ShootCamera &camera : shootCameras) {
        if (draw < camera.share)
            return camera;
        draw -= camera.share;
    }
    return shootCameras[0];
}

} // namespace

namespace BenchJobs {

WeddingJob shoot(int count, uint64_t seed)
{
    XorShift random { seed * 0x9E3779B97F4A7C15ULL + 7 };
    WeddingJob job = scannedWedding(random);

    const QList<Topic> topics = allCases<Topic>();
    constexpr int sectionCount = int(std::size(shootSections));
    // One running number per camera, carried on across sections, so no camera repeats a file name.
    int numbers[std::size(shootCameras)] = {};
    double captured = 737705000.0;
    int section = -1;
    QList<ShootSpot> spots;
    int spot = 0;
    int made = 0;
    int bursts = 0;
    while (made < count) {
        // Splits the frames evenly over the sections, in 64 bits so that the product cannot
        // overflow. With 100 photos the second section starts at the first burst with 17 or more
        // made, as 17 * 6 / 100 is 1. A burst that runs over the border stays in its section.
        const int nextSection = int((qint64(made) * sectionCount) / count);
        if (nextSection != section) {
            section = nextSection;
            captured += 900.0 + 1800.0 * random.unit();
            // A new section gets four new spots, so no view is carried over from the one before.
            spots.clear();
            for (int i = 0; i < 4; ++i)
                spots.append(shootSpot(random));
            spot = 0;
        } else if (random.below(40) == 0) {
            captured += 151.0 + 450.0 * random.unit(); // a pause that parts the scenes
        } else {
            captured += random.below(4) == 0 ? 15.0 + 45.0 * random.unit() : 1.0 + 14.0 * random.unit();
        }
        // One burst in five draws its spot anew and may get the same one; the others stay where
        // the last burst was.
        if (random.below(5) == 0)
            spot = random.below(int(spots.size()));

        const ShootSection &where = shootSections[section];
        const ShootCamera &body = pickCamera(random);
        int &number = numbers[&body - shootCameras];
        const bool portrait = random.below(6) == 0;
        // Bursts from one spot differ by up to 12 levels and 12 bits, while the frames of a burst
        // vary around it by only 3 levels and 2 bits. This keeps frames of one burst closer than
        // bursts of one spot.
        QList<int> burstBlocks = jittered(random, spots[spot].blocks, 12);
        quint64 burstPrint = flipped(random, spots[spot].fingerprint, 4 + random.below(9));
        const double sharpness = 4.0 + 16.0 * random.unit();
        QList<Face> faces;
        for (int i = 0; i < spots[spot].faces; ++i)
            faces.append(face(random, 0.1 + 0.3 * i));
        // The last burst is cut to what is left, so exactly `count` frames are made. At least one
        // is made each time, which ends the outer loop.
        const int frames = std::min(1 + random.below(6), count - made);
        const int burstIndex = bursts++;
        ShootSpot &from = spots[spot];
        // Replaces the values drawn above instead of skipping their draws, so the random sequence
        // is the same with or without a repeat.
        if (from.shot && burstIndex % 8 == 0) {
            burstBlocks = from.shotBlocks;
            burstPrint = from.shotPrint;
            faces = from.shotFaces;
        }
        // Stored after the replacement, so a later repeat takes the view that was really used.
        from.shot = true;
        from.shotBlocks = burstBlocks;
        from.shotPrint = burstPrint;
        from.shotFaces = faces;
        // Decided after a repeated view has put its own faces in place, since a bracket must have
        // none.
        const bool bracket = faces.isEmpty() && burstIndex % 3 == 0;
        const bool review = burstIndex % 7 == 3;
        PhotoGroup burst { .id = seededUuid(random) };
        // `made` goes up in the loop header, so an unreadable frame that leaves the body early
        // still counts.
        for (int frame = 0; frame < frames; ++frame, ++made) {
            if (frame > 0)
                captured += 0.1 + 0.4 * random.unit();
            ++number;
            const QString path = QStringLiteral("%1/%2/%3%4.JPG")
                                     .arg(QString::fromUtf8(where.folder), QLatin1String(body.folder),
                                         QLatin1String(body.prefix))
                                     .arg(number, body.digits, 10, QLatin1Char('0'));
            const double modified = captured + 3600.0;
            job.inputs.append(InputPhoto {
                .path = path, .size = 9'000'000 + random.below(8'000'000), .modified = modified });
            Photo photo;
            photo.path = path;
            photo.size = job.inputs.back().size;
            photo.modified = modified;
            // An unreadable frame keeps its input, its file number and a photo with an error, but
            // gets no proposal and joins no group.
            if (random.below(500) == 0) {
                photo.error = QStringLiteral("无法读取此 JPG 文件");
                job.photos.append(photo);
                continue;
            }
            // The running clock goes on even when this photo gets no capture time, so the frames
            // after it are not affected.
            if (random.below(250) != 0)
                photo.captured = captured;
            photo.camera = QLatin1String(body.camera);
            photo.width = portrait ? body.height : body.width;
            photo.height = portrait ? body.width : body.height;
            photo.preview = QStringLiteral("%1.jpg").arg(made);
            photo.fingerprint = flipped(random, burstPrint, random.below(3));
            photo.blocks = jittered(random, burstBlocks, 3);
            if (bracket) {
                // Each frame of a bracket is 12 levels brighter than the one before: the fourth
                // has 36 added, up to the limit of 255.
                for (int &value : photo.blocks)
                    value = std::clamp(value + 12 * frame, 0, 255);
            }
            photo.sharpness = std::max(0.5, sharpness + 4.0 * random.unit() - 2.0);
            photo.clipped = 0.05 * random.unit();
            photo.faces = faces;
            for (Face &each : photo.faces)
                each.x += 0.01 * random.unit();
            photo.topics = QList<Topic> { where.setting, topics[random.below(int(topics.size()))] };
            photo.technical = TechnicalEvidence { .smear = false, .flashFired = random.below(5) == 0 };
            photo.topicRevision = 10;
            photo.momentHints = QList<WeddingMoment> { where.moment };
            job.photos.append(photo);
            burst.photos.append(path);

            job.plan->emplace(path,
                Proposal { .state = frame == 0 ? ProposalState::keep : ProposalState::alternate,
                    .reason = QStringLiteral("连拍中更清晰"),
                    .main = frame == 0,
                    .fillScore = 100.0 * random.unit() });
            // Changes the proposal just stored instead of building another one, so its score is
            // drawn in either case.
            if (review) {
                Proposal &proposal = job.plan->at(path);
                proposal.state = ProposalState::review;
                proposal.main = false;
                proposal.technicalIssues = QList<TechnicalIssue> { faces.isEmpty() ? TechnicalIssue::focus
                                                                                   : TechnicalIssue::eyes };
                proposal.reason = QStringLiteral("技术疑点待复核");
            }
            if (random.below(10) == 0)
                job.decisions.emplace(path, ManualChoice::keep);
            if (random.below(8) == 0)
                job.ratings->emplace(path, 1 + random.below(5));
            // Takes the first dated frame of a section as its anchor. In section 2, with two
            // anchors from the earlier ones, 2 <= 2 adds the third, and 3 <= 2 then stops further
            // ones.
            if (job.momentAnchors->size() <= section && photo.captured)
                job.momentAnchors->append(MomentAnchor {
                    .id = path, .time = captured, .camera = photo.camera, .moment = where.moment });
        }
        // Counts the readable frames only, so a burst of two with one unreadable frame makes no
        // group.
        if (burst.photos.size() >= 2 && !bracket) {
            // Every 5th burst of four or more frames the grouping rules cut in two.
            PhotoGroup second { .id = QUuid::createUuidV5(burst.id, QStringLiteral("second half")) };
            if (burst.photos.size() >= 4 && burstIndex % 5 == 0) {
                // The second half must be copied before the first is shortened. Five frames split
                // into 2 and 3. The second group's id is derived from the first's, so it costs no
                // draw and stays the same for a seed.
                second.photos = burst.photos.mid(burst.photos.size() / 2);
                burst.photos.resize(burst.photos.size() / 2);
            }
            if (job.groups.size() % 10 == 0)
                job.cloudNotes.emplace(burst.id, QStringLiteral("留第二张"));
            job.groups.append(burst);
            if (!second.photos.isEmpty())
                job.groups.append(second);
        }
    }

    // The scan stores photos in the order the folder listing gives, not in capture order.
    std::stable_sort(job.inputs.begin(), job.inputs.end(),
        [](const InputPhoto &a, const InputPhoto &b) { return naturalLess(a.path, b.path); });
    // Inputs and photos are sorted by the same rule, so they stay in step. Groups, proposals and
    // notes refer to paths or ids and not to positions, so the sort leaves them valid.
    std::stable_sort(job.photos.begin(), job.photos.end(),
        [](const Photo &a, const Photo &b) { return naturalLess(a.path, b.path); });
    return job;
}

} // namespace BenchJobs
