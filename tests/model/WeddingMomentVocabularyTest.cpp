/*
 * Checks how wedding moments relate to topics, sections and folder names, and how moments are
 * picked out of photo paths and tag sets. Two orders matter: the enumeration order that allCases
 * returns, which the sections must add up to, and the identification order, which settles a choice
 * between several matches. The tests call functions on literal input, so none depends on what
 * another left behind.
 */
#include "model/WeddingMomentVocabulary.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using M = WeddingMoment;
using T = Topic;

TEST(WeddingMomentVocabulary, EachMomentStandsForTheTopicWithItsStoredText)
{
    for (WeddingMoment moment : allCases<WeddingMoment>())
        EXPECT_EQ(rawValue(momentTopic(moment)), rawValue(moment));
    // The loop compares texts; pickup maps to a topic with a different enumerator name, so that
    // pair is also pinned by identifier.
    EXPECT_EQ(momentTopic(M::pickup), T::action);
}

TEST(WeddingMomentVocabulary, SectionsGroupEveryMomentExactlyOnce)
{
    EXPECT_EQ(moments(WeddingSection::ceremony),
        (QList<WeddingMoment> { M::entrance, M::vows, M::rings, M::ceremony }));
    EXPECT_EQ(moments(WeddingSection::preparation), (QList<WeddingMoment> { M::preparation, M::pickup }));
    // Joining the sections in their own order must reproduce the enumeration. A moment that is
    // missing, repeated or filed under a section out of turn makes the two lists differ.
    QList<WeddingMoment> all;
    for (WeddingSection section : allCases<WeddingSection>())
        all += moments(section);
    EXPECT_EQ(all, allCases<WeddingMoment>());
}

TEST(WeddingMomentVocabulary, IdentificationOrderListsEveryMomentOnce)
{
    const QList<WeddingMoment> &order = WeddingMoments::identificationOrder();
    EXPECT_EQ(order.size(), 13);
    // The size alone would let a duplicate hide a missing moment; the set shows that the 13
    // entries are distinct.
    EXPECT_EQ(QSet<WeddingMoment>(order.begin(), order.end()).size(), 13);
    EXPECT_EQ(order.first(), M::fireworks);
    EXPECT_EQ(order.last(), M::banquet);
}

TEST(WeddingMomentVocabulary, NamedTopicsPreferTheDeepestComponentThenTheIdentificationOrder)
{
    struct Case {
        const char *path;
        std::set<Topic> expected;
    };
    const Case cases[] = {
        { "2024/敬茶/烟花秀.jpg", { T::fireworks } }, // the file name outranks its folder
        { "敬茶/IMG_1.jpg", { T::tea } },
        { "接亲/a.jpg", { T::action } },
        { "烟花与敬酒/IMG_2.jpg", { T::fireworks } },
        { "仪式/敬酒/IMG_3.jpg", { T::toast } }, // the deeper folder outranks the shallower
        { "Tea Ceremony/IMG_4.CR3", { T::tea } }, // lower-cased; tea comes before ceremony
        { "//First-Dance//IMG_5.jpg", { T::firstDance } },
        { "2024/IMG_6.jpg", {} },
        { "2024/sendoff-7.jpg", { T::sendOff } }, // an ASCII file name with an ASCII keyword
        { "ceremony/敬酒 8.jpg", { T::toast } },
        { "仪式/敬酒/IMG_9.jpg", { T::toast } }, // the same folders as an earlier case
        { "", {} },
    };
    // The run form asks each folder once, so a second pass answers every folder from its memory.
    QHash<QString, std::set<Topic>> folders;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.path);
            EXPECT_EQ(WeddingMoments::namedTopics(QString::fromUtf8(c.path)), c.expected);
            EXPECT_EQ(WeddingMoments::namedTopics(QString::fromUtf8(c.path), folders), c.expected);
        }
    }
}

TEST(WeddingMomentVocabulary, ConfirmedFollowsTheIdentificationOrderAndYieldsToBackstage)
{
    // The result takes the identification order, not the order of the tags: fireworks comes out
    // first although ceremony is written first.
    EXPECT_EQ(WeddingMoments::confirmed({ T::ceremony, T::fireworks, T::action }),
        (QList<WeddingMoment> { M::fireworks, M::pickup, M::ceremony }));
    // Two different reasons for an empty result: backstage suppresses the tea beside it, while
    // bride and venue stand for no moment at all.
    EXPECT_TRUE(WeddingMoments::confirmed({ T::backstage, T::tea }).isEmpty());
    EXPECT_TRUE(WeddingMoments::confirmed({ T::bride, T::venue }).isEmpty());
}

TEST(WeddingMomentVocabulary, FromTagsTakesTheFirstMomentEvenBackstage)
{
    EXPECT_EQ(WeddingMoments::fromTags({ T::backstage, T::tea }), M::tea);
    // All three tags name moments, and the identification order picks one: banquet is last in it,
    // and sendOff also precedes pickup, the moment of action.
    EXPECT_EQ(WeddingMoments::fromTags({ T::banquet, T::sendOff, T::action }), M::sendOff);
    EXPECT_EQ(WeddingMoments::fromTags({ T::bride }), std::nullopt);
}

} // namespace
