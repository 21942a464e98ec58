/*
 * Checks how infer arrives at a suggested type and at the reason shown with it. It tries names
 * first: the project folder, the samples with their own folders, and the parent of a generically
 * named originals folder. Pictures are looked at only when no name decides, and the general type
 * is the answer when they do not decide either. All tests but the last replace the look with a
 * table, so their paths need not exist and the recorded calls show whether pictures were
 * consulted. The last one runs the default look on real files.
 */
#include "library/TypeRecognition.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GenreRecognition;
using T = ShootingType;

namespace {

// Adds a slash only where there is none, so paths given with one or two trailing slashes reach
// infer as they were written.
QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(path.endsWith(u'/') ? path : path + u'/');
}

QList<QUrl> files(const QString &folder, const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(QUrl::fromLocalFile(folder + u'/' + name));
    return urls;
}

// Numbers start at 1, so the file at position i of the list carries the number i + 1.
QStringList numbered(const QString &pattern, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(pattern.arg(i));
    return names;
}

// A look that answers from a table by file name (unknown files are unreadable) and records its calls.
struct TableLook {
    QHash<QString, SampleLook> answers;
    // File names in the order they were asked for; the list keeps growing when one TableLook
    // serves several infer calls.
    QStringList seen;

    // The returned function holds a pointer to this object, so the TableLook must outlive each
    // call of infer that uses it.
    LookAtSample function()
    {
        return [this](const QUrl &sample) {
            seen.append(sample.fileName());
            // A name that is not in the table gives a default SampleLook, which counts as
            // unreadable.
            return answers.value(sample.fileName());
        };
    }
};

// Types are compared by their stored text so that a failure prints something readable. The reason
// is checked too, since it tells which step made the suggestion.
void expectSuggestion(const TypeSuggestion &suggestion, ShootingType type, const char *reason)
{
    EXPECT_EQ(rawValue(suggestion.type), rawValue(type));
    EXPECT_EQ(suggestion.reason, QString::fromUtf8(reason));
}

} // namespace

TEST(TypeRecognition, TheProjectFolderNameComesFirst)
{
    TableLook look;
    // These names would vote for portrait, so a wedding result shows that the folder name outranks
    // them.
    const QList<QUrl> samples = files("/shoots/x", numbered("portrait_%1.jpg", 9));
    for (const QString path : { "/shoots/Wedding_2024", "/shoots/Wedding_2024/", "/shoots/2024婚礼//" }) {
        expectSuggestion(infer(folderUrl(path), samples, {}, look.function()), T::wedding,
            "根据项目文件夹名称建议，可手动更改。");
    }
    EXPECT_TRUE(look.seen.isEmpty());
}

TEST(TypeRecognition, SampleNamesVoteWithTwoThirds)
{
    TableLook look;
    const QString root = "/shoots/DCIM";
    // Six of nine is 0.667, just enough for the samples' names to decide.
    const QStringList six = numbered("wedding_%1.jpg", 6) + numbered("IMG_%1.jpg", 3);
    expectSuggestion(infer(folderUrl(root), files(root, six), {}, look.function()), T::wedding,
        "抽查 9 张的文件名或子文件夹，主要符合这一类型。");

    // Five of nine are not enough; the pictures are looked at next (all unreadable here).
    const QStringList five = numbered("wedding_%1.jpg", 5) + numbered("IMG_%1.jpg", 4);
    expectSuggestion(infer(folderUrl(root), files(root, five), {}, look.function()), T::general,
        "可用照片不足以判断类型，可以手动指定。");
    // The first call was settled by names and looked at nothing, so all nine entries come from the
    // second.
    EXPECT_EQ(look.seen.size(), 9);

    // One sample that matches suffices; of two samples one is not enough.
    expectSuggestion(infer(folderUrl(root), files(root, { "Newborn.jpg" }), {}, look.function()), T::child,
        "抽查 1 张的文件名或子文件夹，主要符合这一类型。");
    EXPECT_EQ(infer(folderUrl(root), files(root, { "Newborn.jpg", "IMG_2.jpg" }), {}, look.function()).type,
        T::general);
}

TEST(TypeRecognition, ASampleWithoutAHintInItsNameVotesByItsOwnFolder)
{
    TableLook look;
    const QString root = "/shoots/card1";
    // Three of the four samples vote for event: two through the folder "Concert Night" and one
    // through its own name. IMG_3.jpg lies in card1, which gives no hint, so the share is 0.75.
    const QList<QUrl> samples = files(root + "/Concert Night", numbered("IMG_%1.jpg", 2))
        + files(root, { "IMG_3.jpg" }) + files(root + "/Concert Night", { "festival crowd.jpg" });
    expectSuggestion(infer(folderUrl(root), samples, {}, look.function()), T::event,
        "抽查 4 张的文件名或子文件夹，主要符合这一类型。");
}

TEST(TypeRecognition, OnlyTwelveEvenlySpacedSamplesAreRead)
{
    TableLook look;
    const QString root = "/shoots/DCIM";
    expectSuggestion(infer(folderUrl(root), files(root, numbered("bird_%1.jpg", 24)), {}, look.function()),
        T::animal, "抽查 12 张的文件名或子文件夹，主要符合这一类型。");

    // The twelve of 24 are at ⌊i × 23 / 11⌋: files 1, 3, 5 … 21 and 24.
    infer(folderUrl(root), files(root, numbered("IMG_%1.jpg", 24)), {}, look.function());
    // The bird names above settled that call without a look, so the record holds only the samples
    // of the second call.
    QStringList expected;
    for (int n = 1; n <= 21; n += 2)
        expected.append(QStringLiteral("IMG_%1.jpg").arg(n));
    expected.append("IMG_24.jpg");
    EXPECT_EQ(look.seen, expected);
}

TEST(TypeRecognition, AGenericOriginalsFolderIsNamedByItsParentWithoutDecoding)
{
    TableLook look;
    // Both 底片 and JPG count as generic names, and the trailing slash of the second path must not
    // hide its parent.
    for (const QString root : { "/shoots/2024婚礼/底片", "/shoots/2024婚礼/JPG/" }) {
        expectSuggestion(infer(folderUrl(root), files(root, numbered("IMG_%1.jpg", 9)), {}, look.function()),
            T::wedding, "根据底片文件夹的上一级名称建议，可手动更改。");
    }
    EXPECT_TRUE(look.seen.isEmpty());
    // A folder not named generically does not consult its parent.
    infer(folderUrl("/shoots/2024婚礼/DCIM"), files("/shoots/2024婚礼/DCIM", { "IMG_1.jpg" }), {},
        look.function());
    EXPECT_EQ(look.seen.size(), 1);
}

TEST(TypeRecognition, PicturesVoteAmongTheReadableSamples)
{
    const QString root = "/shoots/DCIM";
    const QList<QUrl> samples = files(root, numbered("IMG_%1.jpg", 5));
    const SampleLook animal { true, T::animal };
    const SampleLook nothing { true, std::nullopt };

    // IMG_4 and IMG_5 are missing from the table and thus unreadable. They leave the total, so
    // animal has two of three, 0.667; counted among all five it would have only 0.4.
    TableLook twoOfThree { { { "IMG_1.jpg", animal }, { "IMG_2.jpg", nothing }, { "IMG_3.jpg", animal } } };
    expectSuggestion(infer(folderUrl(root), samples, {}, twoOfThree.function()), T::animal,
        "在本机抽看 3 张照片，主要画面符合这一类型。");

    // One vote of three is too few. The reason differs from the one for unreadable pictures,
    // because these were seen and stayed unclear.
    TableLook oneOfThree { { { "IMG_1.jpg", animal }, { "IMG_2.jpg", nothing }, { "IMG_3.jpg", nothing } } };
    expectSuggestion(infer(folderUrl(root), samples, {}, oneOfThree.function()), T::general,
        "抽看 3 张后类型仍不明确，可以手动指定。");

    TableLook noneReadable;
    expectSuggestion(infer(folderUrl(root), samples, {}, noneReadable.function()), T::general,
        "可用照片不足以判断类型，可以手动指定。");
    // An unreadable picture does not end the search; each of the five samples is still tried.
    EXPECT_EQ(noneReadable.seen.size(), 5);

    expectSuggestion(infer(folderUrl(root), {}, {}, noneReadable.function()), T::general,
        "可用照片不足以判断类型，可以手动指定。");
}

TEST(TypeRecognition, CancellationIsAskedBeforeEachPicture)
{
    const QString root = "/shoots/DCIM";
    TableLook look { { { "IMG_1.jpg", { true, T::portrait } }, { "IMG_2.jpg", { true, T::portrait } },
        { "IMG_3.jpg", { true, T::plant } } } };
    int asked = 0;
    // Answers false for the first two pictures and true on the third question, before IMG_3.jpg is
    // looked at.
    const auto afterTwo = [&] { return ++asked > 2; };
    // The suggestion is made from the two pictures seen before the cancellation.
    expectSuggestion(
        infer(folderUrl(root), files(root, numbered("IMG_%1.jpg", 5)), afterTwo, look.function()),
        T::portrait, "在本机抽看 2 张照片，主要画面符合这一类型。");
    EXPECT_EQ(look.seen, QStringList({ "IMG_1.jpg", "IMG_2.jpg" }));
    // Three questions for two looks: once cancelled, infer does not ask again.
    EXPECT_EQ(asked, 3);
}

TEST(TypeRecognition, RealPicturesOfAFolderNamedDcim)
{
    // Close portraits and a launch photo, under names that say nothing.
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString root = temporary.filePath("DCIM");
    // QFile::copy does not create directories, so the folder has to exist before the pictures are
    // copied.
    ASSERT_TRUE(QDir().mkpath(root));
    const QString fixtures = QStringLiteral(SV_FIXTURES_DIR "/vision/");
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(
            QFile::copy(fixtures + "astronaut-close.jpg", root + QStringLiteral("/IMG_%1.JPG").arg(i)));
    ASSERT_TRUE(QFile::copy(fixtures + "rocket.jpg", root + "/IMG_4.JPG"));
    QFile(root + "/IMG_5.JPG").open(QIODevice::WriteOnly); // zero bytes: not looked at

    // Without the last two arguments infer uses its own look and no cancellation. Three portraits
    // of four readable pictures are 0.75; the empty file is not in the count.
    expectSuggestion(infer(folderUrl(root), files(root, numbered("IMG_%1.JPG", 5))), T::portrait,
        "在本机抽看 4 张照片，主要画面符合这一类型。");
}
