/*
 * Tests the reader of the landmark model file, first on tiny models encoded by hand and then on
 * the installed one. A stream builder writes numbers in dlib's binary form, and a small-model
 * struct uses it to lay out a complete file whose parts a test can alter one at a time. Parsing
 * must return the exact values or refuse the bytes. The later tests run the fast reader and dlib's
 * own side by side, on good and on broken files, and expect them to agree.
 */
#include "platform/vision/FaceLandmarkModel.h"
#include "platform/vision/FaceLandmarkDetector.h"

#include "VisionFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// dlib's stream encoding, written by hand for small models.
struct Stream {
    QByteArray bytes;

    // Writes a control byte with the number of magnitude bytes, then the magnitude, lowest byte
    // first. The top bit of the control byte marks a negative value. So 300 becomes 02 2C 01, and
    // -4 as a signed value becomes 81 04.
    Stream &integer(std::int64_t value, bool isSigned = false)
    {
        const bool negative = value < 0;
        auto magnitude = std::uint64_t(negative ? -value : value);
        QByteArray digits;
        // The body runs at least once, so zero still gets one digit byte and is written as 01 00.
        do {
            digits.append(char(magnitude & 0xFF));
            magnitude >>= 8;
        } while (magnitude != 0);
        bytes.append(char(digits.size() | (isSigned && negative ? 0x80 : 0)));
        bytes.append(digits);
        return *this;
    }
    Stream &count(std::size_t n) { return integer(std::int64_t(n)); }

    // As dlib converts a float: a 24-bit mantissa, trailing zero bytes shifted off, and its exponent.
    Stream &real(float value)
    {
        std::int64_t mantissa = 0;
        // Infinity, minus infinity and NaN have no mantissa; the exponents 32000, 32001 and 32002
        // stand for them, with a mantissa of 0.
        int exponent = 32000;
        if (std::isnan(value))
            exponent = 32002;
        else if (std::isinf(value))
            exponent = value > 0 ? 32000 : 32001;
        else {
            int e = 0;
            // For 0.25, frexp gives 0.5 and e = -1, so the mantissa is 0x800000 and the exponent
            // -25. Dropping two zero bytes leaves 128 and -9, and 128 × 2^-9 is 0.25 again.
            mantissa = std::int64_t(std::frexp(value, &e) * (1 << 24));
            exponent = e - 24;
            // A mantissa of 0 would never stop shifting, so the loop ends after eight bytes; zero
            // is therefore written with exponent -24 + 64 = 40. Bytes are dropped only when they
            // are zero, so no precision is lost, for negative values too.
            for (int i = 0; i < 8 && (mantissa & 0xFF) == 0; ++i) {
                mantissa >>= 8;
                exponent += 8;
            }
        }
        integer(mantissa, true);
        return integer(exponent, true);
    }

    Stream &column(const std::vector<float> &values)
    {
        // The dimensions are written negated, rows first and then the single column: four values
        // start with 81 04 81 01.
        integer(-std::int64_t(values.size()), true).integer(-1, true);
        for (float v : values)
            real(v);
        return *this;
    }

    std::optional<FaceLandmarkModel> parse() const
    {
        // Pointer and length are passed together, so zero bytes inside the model don't end it
        // early.
        return FaceLandmarkModel::parse(
            { reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()) });
    }
};

// The parts of a small model, each one changeable by a case.
struct SmallModel {
    // Coordinates alternate x and y, so these four floats are two points. Each leaf needs the same
    // number of values, as it holds one for each coordinate.
    std::vector<float> initialShape { 0.25f, 0.5f, 0.75f, 0.5f };
    // One split needs two leaves. A full tree of depth d has 2^d - 1 splits and 2^d leaves.
    std::size_t splitCount = 1;
    // Index of a pixel the stage reads. There is one pixel for each anchor, so with two anchors 0
    // and 1 are valid.
    std::uint64_t splitFirst = 1;
    std::vector<std::vector<float>> leaves { { 1e-3f, -2.5f, 0, 3 }, { -1, 7e-42f, 1e30f, 0.125f } };
    // Each anchor is the index of a point in the shape, and the offset in the same position is
    // counted from that point.
    std::vector<std::uint64_t> anchors { 0, 1 };
    std::size_t deltaCount = 2;
    std::size_t anchorStages = 1;

    Stream stream() const
    {
        // The order is fixed, because the format has no field names: version, shape, trees with
        // their splits and leaves, anchors, then offsets. Each list is preceded by its count,
        // taken from the fields so that an altered model still encodes consistently up to the
        // altered part.
        Stream s;
        s.integer(1, true).column(initialShape);
        s.count(1).count(1); // one stage of one tree
        s.count(splitCount);
        for (std::size_t i = 0; i < splitCount; ++i)
            s.integer(std::int64_t(splitFirst)).integer(0).real(-0.5f);
        s.count(leaves.size());
        for (const auto &leaf : leaves)
            s.column(leaf);
        s.count(anchorStages);
        for (std::size_t i = 0; i < anchorStages; ++i) {
            s.count(anchors.size());
            for (std::uint64_t a : anchors)
                s.integer(std::int64_t(a));
        }
        // The offsets are written for one stage whatever anchorStages says, which is how a case
        // makes the two counts disagree.
        s.count(1).count(deltaCount);
        for (std::size_t i = 0; i < deltaCount; ++i)
            s.real(0.1f * float(i)).real(-0.2f);
        return s;
    }
};

TEST(FaceLandmarkModel, ReadsDlibsEncodingExactlyAndIgnoresWhatFollows)
{
    Stream s = SmallModel().stream();
    s.bytes.append("trailing bytes");
    const auto model = s.parse();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->initialShape, (std::vector<float> { 0.25f, 0.5f, 0.75f, 0.5f }));
    // Four floats in the shape make two points.
    EXPECT_EQ(model->pointCount(), 2u);
    ASSERT_EQ(model->stages.size(), 1u);
    const FaceLandmarkModel::Stage &stage = model->stages.front();
    ASSERT_EQ(stage.trees.size(), 1u);
    EXPECT_EQ(stage.trees[0].splitCount, 1u);
    ASSERT_EQ(stage.splits.size(), 1u);
    EXPECT_EQ(stage.splits[0].first, 1u);
    EXPECT_EQ(stage.splits[0].second, 0u);
    EXPECT_EQ(stage.splits[0].threshold, -0.5f);
    // A subnormal and a large value come out as dlib computes them.
    EXPECT_EQ(stage.leaves, (std::vector<float> { 1e-3f, -2.5f, 0, 3, -1, 7e-42f, 1e30f, 0.125f }));
    EXPECT_EQ(stage.anchors, (std::vector<std::uint32_t> { 0, 1 }));
    EXPECT_EQ(stage.deltas, (std::vector<float> { 0, -0.2f, 0.1f, -0.2f }));

    Stream special;
    special.real(std::numeric_limits<float>::infinity()).real(-std::numeric_limits<float>::infinity());
    special.real(std::numeric_limits<float>::quiet_NaN());
    SmallModel withSpecials;
    // Zeros give the second leaf a byte pattern that can be found again in the encoded model.
    withSpecials.leaves[1] = { 0, 0, 0, 0 };
    Stream m = withSpecials.stream();
    // The second leaf's last three values replaced by infinity, minus infinity and NaN.
    const QByteArray zeros = Stream().real(0).real(0).real(0).bytes;
    // The count of anchor stages follows the last leaf directly. Including its bytes in the search
    // pins the match to that leaf's last three zeros, not to the first three of its four.
    const qsizetype at = m.bytes.lastIndexOf(zeros + Stream().count(1).bytes);
    ASSERT_GT(at, 0);
    // The special values take more bytes than the zeros they replace. That is harmless, as the
    // format stores counts of values and not byte lengths.
    m.bytes.replace(at, zeros.size(), special.bytes);
    const auto read = m.parse();
    ASSERT_TRUE(read);
    const std::vector<float> &leaves = read->stages[0].leaves;
    // Leaves lie one after another in a flat list, four values each, so the second leaf is 4 to 7
    // and its replaced values are 5 to 7.
    EXPECT_EQ(leaves[5], std::numeric_limits<float>::infinity());
    EXPECT_EQ(leaves[6], -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(leaves[7]));
}

TEST(FaceLandmarkModel, RefusesTruncatedCorruptAndInconsistentModels)
{
    // Each case starts from a fresh valid model and alters one thing, so a refusal can be traced
    // to that change.
    const auto changed = [](const std::function<void(SmallModel &)> &change) {
        SmallModel m;
        change(m);
        return m.stream().bytes;
    };
    // The version takes the first two bytes, 01 01. That is why left(2) ends right after it and
    // mid(2) starts at the shape.
    const QByteArray whole = SmallModel().stream().bytes;
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "nothing", {} },
        { "the version alone", whole.left(2) },
        { "all but the last byte", whole.chopped(1) },
        { "version 2", QByteArray("\x01\x02") + whole.mid(2) },
        { "an integer longer than its type", QByteArray("\x05\x01\x00\x00\x00\x00") + whole.mid(2) },
        { "a float in dlib's old text encoding", QByteArray("\x01\x01\x81\x04\x81\x01") + "0.25 " },
        { "a split reading a pixel the stage does not read", changed([](auto &m) { m.splitFirst = 2; }) },
        { "an anchor beyond the shape's points", changed([](auto &m) {
             // The shape has points 0 and 1, so 2 is the first index out of range.
             m.anchors = { 0, 2 };
         }) },
        { "fewer leaves than a full tree", changed([](auto &m) { m.leaves.pop_back(); }) },
        { "a tree of two splits and three leaves", changed([](auto &m) {
             // Three leaves for two splits satisfies "one leaf more than splits", yet no full tree
             // has that size, so the reader must check the shape of the tree and not just the
             // difference.
             m.splitCount = 2;
             m.leaves.push_back(m.leaves[0]);
         }) },
        { "a leaf of another size than the shape", changed([](auto &m) { m.leaves[1].pop_back(); }) },
        { "a shape of an odd count", changed([](auto &m) { m.initialShape.pop_back(); }) },
        { "anchors for another count of stages", changed([](auto &m) { m.anchorStages = 2; }) },
        { "fewer offsets than anchors", changed([](auto &m) { m.deltaCount = 1; }) },
    };
    for (const auto &c : cases) {
        Stream s;
        s.bytes = c.bytes;
        EXPECT_FALSE(s.parse()) << c.what;
    }
    // A count far beyond the bytes left is refused before anything is allocated for it.
    Stream huge;
    // A valid version and a one-point shape come first, so the reader gets as far as the count of
    // stages, which claims 2^60 of them with no bytes left.
    huge.integer(1, true).column({ 0, 0 }).count(std::size_t(1) << 60);
    EXPECT_FALSE(huge.parse());
}

TEST(FaceLandmarkModel, AModelOfAnotherPointCountIsNamedAsSuch)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two-points.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SmallModel().stream().bytes);
    // Closing flushes the bytes to disk before the path is opened again for reading.
    file.close();
    // The file must parse as a model, so that the message below can come only from its two points
    // and not from a failed read.
    ASSERT_TRUE(FaceLandmarkModel::read(path));
    EXPECT_EQ(
        FaceLandmarks::checkModel(path), QStringLiteral("人脸特征点模型文件不是 68 点模型：%1").arg(path));
}

// The faces of every face fixture, by the standard detector, with boxes moved, resized and pushed over
// the frame's edge so that the model also reads pixels outside the image.
TEST(FaceLandmarkModel, TheFastReaderGivesDlibsPointsOnEveryFaceFixture)
{
    const auto detector = FaceLandmarks::makeDetector();
    int compared = 0;
    const QDir faces(QStringLiteral(SV_FIXTURES_DIR "/faces"));
    for (const QString &name : faces.entryList({ QStringLiteral("*.jpg") })) {
        const QImage image(faces.filePath(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        const auto found = detector->detect(image);
        ASSERT_TRUE(found) << name.toStdString();
        QList<QRectF> boxes;
        for (const FaceLandmarkObservation &f : *found) {
            // The observation is turned into top-left pixels, the form facePoints takes.
            const QRectF box(f.x * image.width(), (1 - f.y - f.h) * image.height(), f.w * image.width(),
                f.h * image.height());
            // Three boxes for each face: as found, moved right and up, and stretched on three
            // sides. A face at (180, 80) of 100 × 100 also gives (200, 70) at the same size and
            // (150, 80) of 140 × 140.
            boxes << box << box.translated(0.2 * box.width(), -0.1 * box.height())
                  << box.adjusted(-0.3 * box.width(), 0, 0.1 * box.width(), 0.4 * box.height());
        }
        // Two boxes for each picture, even one without faces: the first starts 30 px left of and
        // 20 px above the frame, the second runs 30 px past the right edge and 40 px past the
        // bottom.
        boxes << QRectF(-30, -20, 120, 110) << QRectF(image.width() - 70, image.height() - 60, 100, 100);
        for (const QRectF &box : boxes) {
            const auto fast = FaceLandmarks::facePoints(image, box, FaceLandmarks::ModelReader::fast);
            const auto reference = FaceLandmarks::facePoints(image, box, FaceLandmarks::ModelReader::dlib);
            ASSERT_TRUE(fast && reference);
            ASSERT_EQ(fast->size(), 68);
            ASSERT_EQ(reference->size(), 68);
            for (qsizetype i = 0; i < 68; ++i) {
                // Exact: QPointF's own comparison would forgive small differences.
                EXPECT_EQ(fast->at(i).x(), reference->at(i).x()) << name.toStdString() << " point " << i;
                EXPECT_EQ(fast->at(i).y(), reference->at(i).y()) << name.toStdString() << " point " << i;
            }
            ++compared;
        }
    }
    // Guards against a pass with little compared, as when the fixture directory is empty or few
    // faces are found.
    EXPECT_GE(compared, 150) << "faces compared";
}

// The installed model, cut short or with a broken first byte: both readers refuse it, and the start-up
// check and every request fail with the message they gave before the fast reader.
TEST(FaceLandmarkModel, ABrokenCopyOfTheInstalledModelFailsAsWithDlibsReader)
{
    QFile installed(QString::fromLatin1(FaceLandmarks::defaultModelPath));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    const QByteArray model = installed.readAll();
    // Makes sure that the shortened copies still hold data and differ from the empty one.
    ASSERT_GT(model.size(), 1000);
    QByteArray wrongControl = model;
    // The first byte is the control byte of the version. 9 asks for nine magnitude bytes, one more
    // than a 64-bit integer has.
    wrongControl[0] = char(0x09);
    const QTemporaryDir dir;
    const QImage image = fixtureImage(QStringLiteral("faces/astronaut.jpg"));
    const struct {
        const char *name;
        QByteArray bytes;
    } copies[] = {
        { "empty.dat", {} },
        { "half.dat", model.left(model.size() / 2) },
        { "last-byte-missing.dat", model.chopped(1) },
        { "wrong-control.dat", wrongControl },
    };
    for (const auto &copy : copies) {
        const QString path = dir.filePath(QLatin1String(copy.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A short write would test another cut than the one named, so the size is checked.
        ASSERT_EQ(file.write(copy.bytes), copy.bytes.size());
        file.close();
        // The box is set by hand around the portrait's face, so the two calls below depend on the
        // landmark model and not on a detection.
        const QRectF box(180, 80, 100, 100);
        EXPECT_FALSE(FaceLandmarks::facePoints(image, box, FaceLandmarks::ModelReader::dlib, path))
            << copy.name;
        EXPECT_FALSE(FaceLandmarks::facePoints(image, box, FaceLandmarks::ModelReader::fast, path))
            << copy.name;
        // The same message is expected for every kind of damage, with the path in it.
        EXPECT_EQ(FaceLandmarks::checkModel(path), QStringLiteral("无法读取人脸特征点模型文件：%1").arg(path))
            << copy.name;
        EXPECT_FALSE(FaceLandmarks::makeDetector(path)->detect(image)) << copy.name;
    }
}

} // namespace
