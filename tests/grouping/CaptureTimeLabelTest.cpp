/*
 * Checks how capture times, held as seconds since 2001 with fractions, become clock text for two
 * ends of a range or for a list of photos. The fixture moves the process to a distant time zone
 * before the body of a test and puts the old zone back afterwards, so a label built through local
 * time would come out 14 hours off. Expected labels are built from plain day, hour, minute and
 * second sums.
 */
#include "GroupingFixtures.h"

#include "grouping/CaptureTimeLabel.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

namespace {

using CaptureTimeLabel::range;
using CaptureTimeLabel::sequence;

// Seconds since 2001-01-01 of a clock time on day `day` after it.
double at(int day, int hours, int minutes, double seconds)
{
    return 86400.0 * day + 3600.0 * hours + 60.0 * minutes + seconds;
}

// The labels must show the camera's clock, so they are checked with the machine's time zone 14 hours
// ahead of UTC.
class CaptureTimeLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_zone = qgetenv("TZ");
        // An unset variable and an empty one both read back as an empty byte array, so this flag
        // is what tells TearDown whether to restore or to unset.
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Pacific/Kiritimati");
        // The C library keeps its own copy of the zone and rereads the variable here.
        tzset();
    }
    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_zone;
    bool m_hadZone = false;
};

TEST_F(CaptureTimeLabelTest, RangeShowsTheClockOfEachEndOnce)
{
    const double start = at(8500, 14, 3, 7.25);
    const struct {
        std::optional<double> from, to;
        std::optional<QString> label;
    } cases[] = {
        { start, at(8500, 14, 5, 51.9), QStringLiteral("14:03:07–14:05:51") },
        { start, start, QStringLiteral("14:03:07") }, { start, std::nullopt, QStringLiteral("14:03:07") },
        { std::nullopt, start, QStringLiteral("14:03:07") }, { std::nullopt, std::nullopt, std::nullopt },
        { at(8500, 14, 3, 7.1), at(8500, 14, 3, 7.5), QStringLiteral("14:03:07") }, // one second
        { start, at(8501, 14, 3, 7), QStringLiteral("14:03:07") }, // the next day
        { at(8500, 23, 59, 58), at(8501, 0, 0, 3), QStringLiteral("23:59:58–00:00:03") },
        { 0.0, 86399.0, QStringLiteral("00:00:00–23:59:59") },
        { -0.5, -86400.0, QStringLiteral("23:59:59–00:00:00") }, // before 2001
    };
    // Fractions are floored, not cut towards zero: -0.5 is 23:59:59 of the day before. Ends are
    // compared by their text, so 7.1 and 7.5 collapse to one time.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.value_or(QStringLiteral("none")).toStdString());
        EXPECT_EQ(range(c.from, c.to), c.label);
    }
    EXPECT_EQ(range(start, at(8500, 14, 5, 51))->at(8), QChar(0x2013)); // an en dash, no spaces
}

TEST_F(CaptureTimeLabelTest, SequenceLooksAtTheFirstAndLastPhotoAndCountsAll)
{
    QHash<QString, Photo> photos;
    QList<QString> ids;
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("a/%1.jpg").arg(i);
        ids.append(id);
        photos.insert(id, frame(id, at(9000, 14, 3, 7 + 15 * i)));
    }
    // The loop gave this photo 7 + 15 * 11 = 172 seconds after 14:03, which is 14:05:52.
    photos["a/11.jpg"].captured = at(9000, 14, 5, 51);
    photos["a/5.jpg"].captured.reset();
    const QString full = sequence(ids, photos);
    EXPECT_EQ(full, QStringLiteral("14:03:07–14:05:51 · 共 12 张"));
    EXPECT_EQ(full.at(18), QChar(0x00B7));

    EXPECT_EQ(sequence({}, photos), QStringLiteral("共 0 张"));
    photos["a/0.jpg"].captured.reset();
    EXPECT_EQ(sequence({ "a/0.jpg" }, photos), QStringLiteral("共 1 张"));
    // The undated first photo is not replaced by the next dated one, so 14:03:22 does not appear.
    EXPECT_EQ(sequence({ "a/0.jpg", "a/1.jpg", "a/11.jpg" }, photos), QStringLiteral("14:05:51 · 共 3 张"));
    EXPECT_EQ(sequence({ "a/1.jpg", "missing" }, photos), QStringLiteral("14:03:22 · 共 2 张"));
    EXPECT_EQ(sequence({ "missing", "a/0.jpg" }, photos), QStringLiteral("共 2 张"));
}

} // namespace
