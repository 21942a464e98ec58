/*
 * Checks how HighlightTreatment::classify sorts a frame into one highlight or shadow class from
 * its 8 by 8 colour blocks, clipped share, sharpness, subject faces and the job's rules. The
 * builders paint the blocks cell by cell, and most tests put values on either side of a limit
 * while holding the rest still. Many results fall back to high key when a loss test fails, because
 * the frame is still bright enough for that class.
 */
#include "selection/HighlightTreatment.h"

#include "model/Rules.h"

#include "SelectionFixtures.h"

#include <gtest/gtest.h>

namespace {

using Kind = HighlightTreatment::Kind;

// EXPECT_EQ compares const char pointers by address, so both sides must come from this function:
// one kind then gives one pointer. A literal written into a test could have the same text at
// another address. The names also make failures readable.
const char *name(Kind kind)
{
    switch (kind) {
    case Kind::ordinary:
        return "ordinary";
    case Kind::highKey:
        return "highKey";
    case Kind::possibleHighlightLoss:
        return "possibleHighlightLoss";
    case Kind::possibleShadowLoss:
        return "possibleShadowLoss";
    case Kind::clippedSubject:
        return "clippedSubject";
    }
    return "?";
}

// Without an argument technicalRules stays unset, which keeps "no technical rules" and "exposure
// automatic" as separate cases.
Rules preferHighKey(std::optional<QualityMode> exposure = std::nullopt)
{
    Rules rules;
    rules.highKey = CreativeMode::prefer;
    if (exposure)
        rules.technicalRules = QualityRules { .exposure = *exposure };
    return rules;
}

// Leaves the high key rule unset, so only the exposure mode can change the result.
Rules withExposure(QualityMode exposure)
{
    Rules rules;
    rules.technicalRules = QualityRules { .exposure = exposure };
    return rules;
}

// The default sharpness of 10 keeps dark frames out of shadow loss, which 3.0 already prevents;
// the shadow tests pass 1.0 instead.
Photo blocksFrame(QList<int> blocks, double clipped, double sharpness = 10)
{
    Photo photo = photoWith();
    photo.blocks = std::move(blocks);
    photo.clipped = clipped;
    photo.sharpness = sharpness;
    return photo;
}

// Replaces any faces with a single one, so `detail` alone decides whether the subject still holds
// texture.
Photo withSubjectDetail(Photo photo, double detail)
{
    Face face = faceAt(0.4, 0.3, 0.2, 0.3);
    face.detail = detail;
    photo.faces = { face };
    return photo;
}

TEST(HighlightTreatment, CellBrightnessTruncates)
{
    // 25 cells of one colour on black, nothing clipped: bright exactly when the colour's L reaches 205.
    const struct {
        // 20455 is 21 x 255 + 72 x 200 + 7 x 100. Rounding 204.55 would give 205 and high key, so
        // this row fails unless the value is truncated.
        int red, green, blue;
        // 25 of the 64 cells must be bright; with 24 the same colour stays ordinary.
        int cells;
        Kind kind;
    } cases[] = {
        { 204, 204, 204, 25, Kind::ordinary },
        { 205, 205, 205, 25, Kind::highKey },
        { 255, 200, 100, 25, Kind::ordinary }, // 20455 / 100 is 204
        { 205, 205, 205, 24, Kind::ordinary },
    };
    for (const auto &c : cases) {
        // Each row starts from black again, so no bright cells are left over from the row before.
        QList<int> blocks = uniformBlocks(0, 0, 0);
        for (int cell = 0; cell < c.cells; ++cell)
            setCell(blocks, cell, c.red, c.green, c.blue);
        EXPECT_EQ(name(HighlightTreatment::classify(blocksFrame(blocks, 0), Rules {})), name(c.kind))
            << c.red << "," << c.green << "," << c.blue << " x " << c.cells;
    }
}

TEST(HighlightTreatment, OnlyFullSignaturesAreClassified)
{
    // A full signature has 64 x 3 = 192 values. 189 and 195 are one whole cell short or over, and
    // 191 and 193 are off by one value.
    for (const qsizetype size : { 0, 189, 191, 193, 195 }) {
        QList<int> blocks = uniformBlocks(255, 255, 255);
        // Cuts the list or pads it with white, so only its length is wrong. At full length this
        // picture would be a clipped subject, as BlownCentre shows.
        blocks.resize(size, 255);
        EXPECT_EQ(name(HighlightTreatment::classify(blocksFrame(blocks, 0.95), preferHighKey())),
            name(Kind::ordinary))
            << size;
    }
}

TEST(HighlightTreatment, ShadowLoss)
{
    const Photo black = blocksFrame(uniformBlocks(0, 0, 0), 0.6, 1.0);
    EXPECT_EQ(name(HighlightTreatment::classify(black, Rules {})), name(Kind::possibleShadowLoss));
    // Preferring high key doesn't excuse lost shadows.
    EXPECT_EQ(name(HighlightTreatment::classify(black, preferHighKey())), name(Kind::possibleShadowLoss));
    // Sharpness 3.0 and, next, a clipped share of 0.49 each end the loss on their own.
    EXPECT_EQ(name(HighlightTreatment::classify(blocksFrame(uniformBlocks(0, 0, 0), 0.6, 3.0), Rules {})),
        name(Kind::ordinary));
    EXPECT_EQ(name(HighlightTreatment::classify(blocksFrame(uniformBlocks(0, 0, 0), 0.49, 1.0), Rules {})),
        name(Kind::ordinary));
    EXPECT_EQ(
        name(HighlightTreatment::classify(withSubjectDetail(black, 17), Rules {})), name(Kind::ordinary));
    // A face with detail 17 still shows texture and cancels the loss; 16.5 is too little.
    EXPECT_EQ(name(HighlightTreatment::classify(withSubjectDetail(black, 16.5), Rules {})),
        name(Kind::possibleShadowLoss));

    // The brightest centre cell may reach 19; 60 of the 64 cells must be dark (L 18 at most).
    QList<int> blocks = uniformBlocks(0, 0, 0);
    // Cell 27 is row 3, column 3, in the centre. At 19 it is no longer dark, and with the three
    // bright cells below that leaves 64 - 4 = 60 dark ones.
    setCell(blocks, 27, 19, 19, 19);
    for (const int cell : { 0, 1, 2 })
        setCell(blocks, cell, 100, 100, 100);
    EXPECT_EQ(name(HighlightTreatment::classify(blocksFrame(blocks, 0.6, 1.0), Rules {})),
        name(Kind::possibleShadowLoss));
    // Still 60 dark cells, so the centre limit alone changes the result.
    setCell(blocks, 27, 20, 20, 20);
    EXPECT_EQ(
        name(HighlightTreatment::classify(blocksFrame(blocks, 0.6, 1.0), Rules {})), name(Kind::ordinary));
    setCell(blocks, 27, 18, 18, 18);
    setCell(blocks, 3, 100, 100, 100);
    // The centre cell is dark again, but cells 0 to 4 are bright: 64 - 5 = 59.
    setCell(blocks, 4, 100, 100, 100); // 59 dark cells
    EXPECT_EQ(
        name(HighlightTreatment::classify(blocksFrame(blocks, 0.6, 1.0), Rules {})), name(Kind::ordinary));
}

TEST(HighlightTreatment, BlownCentre)
{
    const Photo white = blocksFrame(uniformBlocks(255, 255, 255), 0.95);
    EXPECT_EQ(name(HighlightTreatment::classify(white, Rules {})), name(Kind::clippedSubject));
    // The preference can't turn a blown centre into a wanted effect. A face with enough detail,
    // tried next, does lead to high key.
    EXPECT_EQ(name(HighlightTreatment::classify(white, preferHighKey())), name(Kind::clippedSubject));
    EXPECT_EQ(
        name(HighlightTreatment::classify(withSubjectDetail(white, 20), Rules {})), name(Kind::highKey));
}

// No faces, clipped 0.6: the 16 centre cells bright (10 at L 250, 6 at L 240), 24 more cells at L 240 and
// the other 24 dark: 40 bright cells.
Photo fortyBrightCells()
{
    QList<int> blocks = uniformBlocks(0, 0, 0);
    // Rows 2 to 5 and columns 2 to 5 of the grid.
    const int centre[] = { 18, 19, 20, 21, 26, 27, 28, 29, 34, 35, 36, 37, 42, 43, 44, 45 };
    for (int i = 0; i < 16; ++i)
        setCell(blocks, centre[i], i < 10 ? 250 : 240, i < 10 ? 250 : 240, i < 10 ? 250 : 240);
    int more = 0;
    for (int cell = 0; cell < 64 && more < 24; ++cell) {
        // A red value of 0 means not yet painted, so the centre must be filled first. The 24 cells
        // found are those of rows 0 to 3 outside the centre.
        if (blocks[cell * 3] == 0) {
            setCell(blocks, cell, 240, 240, 240);
            ++more;
        }
    }
    return blocksFrame(blocks, 0.6);
}

TEST(HighlightTreatment, FacelessHighlightLossAndTheHighKeyRule)
{
    const Photo photo = fortyBrightCells();
    const struct {
        const char *what;
        // Only `prefer` lifts the loss, and not when exposure is under review. Asking to review
        // high key isn't a preference.
        Rules rules;
        Kind kind;
    } cases[] = {
        { "no rule", Rules {}, Kind::possibleHighlightLoss },
        { "prefer, no technical rules", preferHighKey(), Kind::highKey },
        { "prefer, exposure automatic", preferHighKey(QualityMode::automatic), Kind::highKey },
        { "prefer, exposure review", preferHighKey(QualityMode::review), Kind::possibleHighlightLoss },
        { "review high key",
            [] {
                Rules rules;
                rules.highKey = CreativeMode::review;
                return rules;
            }(),
            Kind::possibleHighlightLoss },
    };
    for (const auto &c : cases)
        EXPECT_EQ(name(HighlightTreatment::classify(photo, c.rules)), name(c.kind)) << c.what;

    // Any subject face, even a soft one, stops the faceless test.
    EXPECT_EQ(name(HighlightTreatment::classify(withSubjectDetail(photo, 5), Rules {})), name(Kind::highKey));
    Photo lessClipped = photo;
    // 40 bright cells are well over the 25 needed, so the frame is high key once the clipped share
    // is too low for a loss.
    lessClipped.clipped = 0.5;
    EXPECT_EQ(name(HighlightTreatment::classify(lessClipped, Rules {})), name(Kind::highKey));
}

TEST(HighlightTreatment, StrongHighlightLoss)
{
    // Every cell at L 240, clipped 0.8: no blown centre (no cell reaches 245), no faceless loss.
    const Photo photo = blocksFrame(uniformBlocks(240, 240, 240), 0.8);
    EXPECT_EQ(name(HighlightTreatment::classify(photo, Rules {})), name(Kind::possibleHighlightLoss));
    // Ignoring exposure drops the loss, while `exclude` keeps the class as it is.
    EXPECT_EQ(
        name(HighlightTreatment::classify(photo, withExposure(QualityMode::ignore))), name(Kind::highKey));
    EXPECT_EQ(name(HighlightTreatment::classify(photo, withExposure(QualityMode::exclude))),
        name(Kind::possibleHighlightLoss));
    EXPECT_EQ(
        name(HighlightTreatment::classify(withSubjectDetail(photo, 17), Rules {})), name(Kind::highKey));

    // Four centre cells at L 220: 12 near-white centre cells are too few.
    Photo fewer = photo;
    // 220 is still above 205, so these cells stay bright and the frame falls back to high key, not
    // to ordinary.
    for (const int cell : { 18, 19, 20, 21 })
        setCell(fewer.blocks, cell, 220, 220, 220);
    EXPECT_EQ(name(HighlightTreatment::classify(fewer, Rules {})), name(Kind::highKey));
    // A centre cell darker than 175 ends the test.
    Photo darkCentre = photo;
    // 63 bright cells remain, so this one cell ends the loss test without costing the frame its
    // high key class.
    setCell(darkCentre.blocks, 27, 170, 170, 170);
    EXPECT_EQ(name(HighlightTreatment::classify(darkCentre, Rules {})), name(Kind::highKey));
}

} // namespace
