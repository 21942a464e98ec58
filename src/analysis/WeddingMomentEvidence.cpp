/*
 * Turns classification labels into confirmed and possible wedding moments by comparing their
 * scores with two cue tables. Strong cues name a moment directly and can confirm it at a high
 * score or suggest it at a lower one; object cues only suggest, and some need faces in the frame.
 * Confirmed moments are collected first, because the possible list leaves them out. The surface
 * check runs on the same score table and does not affect either list.
 */
#include "analysis/WeddingMomentEvidence.h"

#include "analysis/ClassificationLabels.h"
#include "analysis/WeddingSurfaceCheck.h"

#include "model/WeddingMomentVocabulary.h"

#include <QStringList>

#include <algorithm>

namespace WeddingMomentEvidence {

namespace {

struct StrongCues {
    WeddingMoment moment;
    QStringList cues;
    float confirmedAt;
};

// A row applies when the photo has at least facesNeeded faces; 0 lets it apply to a photo without
// any.
struct ObjectCues {
    WeddingMoment moment;
    QStringList cues;
    float suggestedAt;
    int facesNeeded;
};

constexpr float suggestedByStrongCue = 0.28f;
constexpr float ceremonyConfirmedAt = 0.68f;

const QList<StrongCues> &strongCues()
{
    static const QList<StrongCues> rows = {
        { WeddingMoment::tea, { "tea_ceremony", "wedding_tea_ceremony" }, 0.63f },
        { WeddingMoment::rings, { "ring_exchange", "exchange_of_rings" }, 0.63f },
        { WeddingMoment::entrance, { "wedding_procession", "bridal_procession" }, 0.63f },
        { WeddingMoment::vows, { "wedding_vows" }, 0.63f },
        { WeddingMoment::toast, { "wedding_toast", "champagne_toast" }, 0.63f },
        { WeddingMoment::firstDance, { "first_dance", "wedding_dance" }, 0.63f },
        { WeddingMoment::preparation, { "applying_makeup", "hair_styling" }, 0.63f },
        { WeddingMoment::sendOff, { "wedding_send_off" }, 0.63f },
        { WeddingMoment::fireworks, { "fireworks", "firework", "pyrotechnics", "sparkler" }, 0.50f },
    };
    return rows;
}

const QList<ObjectCues> &objectCues()
{
    static const QList<ObjectCues> rows = {
        { WeddingMoment::tea, { "teacup", "tea_cup", "tea_set", "teapot" }, 0.30f, 2 },
        { WeddingMoment::rings, { "wedding_ring", "wedding_band", "engagement_ring", "ring_box" }, 0.31f, 0 },
        { WeddingMoment::toast, { "wineglass", "wine_glass", "champagne_flute" }, 0.40f, 2 },
        { WeddingMoment::performance, { "stage", "stage_lighting", "spotlight" }, 0.57f, 1 },
    };
    return rows;
}

bool holds(const QHash<QString, float> &scores, const QStringList &cues, float threshold)
{
    // A missing label reads as 0, which stays below the positive thresholds used here.
    return std::any_of(
        cues.begin(), cues.end(), [&](const QString &cue) { return scores.value(cue, 0.0f) >= threshold; });
}

} // namespace

VisualEvidence visualEvidence(const QList<ClassificationObservation> &labels, const Photo &photo)
{
    const QHash<QString, float> scores = ClassificationLabels::scoreTable(labels);
    VisualEvidence evidence;
    for (const StrongCues &row : strongCues()) {
        if (holds(scores, row.cues, row.confirmedAt))
            evidence.confirmed.append(row.moment);
    }
    // Ceremony has no row in either table, so a score below 0.68 does not even make it a possible
    // moment.
    if (holds(scores, { "ceremony", "wedding_ceremony" }, ceremonyConfirmedAt))
        evidence.confirmed.append(WeddingMoment::ceremony);

    // Gathers suggestions from both tables; a moment may appear twice, for example tea through
    // both tea_ceremony and teapot.
    QList<WeddingMoment> candidates;
    for (const StrongCues &row : strongCues()) {
        if (holds(scores, row.cues, suggestedByStrongCue))
            candidates.append(row.moment);
    }
    const qsizetype faces = photo.faces.size();
    for (const ObjectCues &row : objectCues()) {
        // A wineglass at 0.45 suggests a toast with two faces in the frame, but nothing with one.
        if (faces >= row.facesNeeded && holds(scores, row.cues, row.suggestedAt))
            candidates.append(row.moment);
    }
    // Walking the identification order sorts the candidates and drops their duplicates. The second
    // test is needed because a score high enough to confirm a moment also passes the 0.28 limit
    // for suggesting it.
    for (WeddingMoment moment : WeddingMoments::identificationOrder()) {
        if (candidates.contains(moment) && !evidence.confirmed.contains(moment))
            evidence.possible.append(moment);
    }
    evidence.surface = WeddingSurfaceCheck::likelyMisfire(scores, photo);
    return evidence;
}

} // namespace WeddingMomentEvidence
