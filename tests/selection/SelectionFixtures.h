#pragma once

#include "../grouping/GroupingFixtures.h"
#include "QtPrinters.h"

#include "model/Photo.h"
#include "model/WeddingJob.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

// Small wedding jobs for the coverage and fill queries: each photo's topics are the photographer's own,
// so that its tags are exactly the topics given.
struct TaggedJob {
    WeddingJob job;
    std::map<QString, Proposal> plan;

    Photo &add(const QString &path, const QList<Topic> &topics, std::optional<ProposalState> state = {})
    {
        Photo photo;
        photo.path = path;
        job.photos.append(photo);
        if (!job.manualTopics)
            job.manualTopics.emplace();
        job.manualTopics->insert_or_assign(path, topics);
        if (state)
            plan.insert_or_assign(path, Proposal { .state = *state });
        return job.photos.back();
    }
};

// Small photos and faces for the selection checks (colour blocks of one colour: uniformBlocks). Values are
// chosen exact in binary where a test sits on a bound.

inline Face faceAt(double x, double y, double w, double h)
{
    return Face { .x = x, .y = y, .w = w, .h = h };
}

// A face whose eyes read open once it is large enough in the preview.
inline Face openFace(double x, double y, double w, double h)
{
    Face face = faceAt(x, y, w, h);
    face.eyeOpenness = 0.3;
    return face;
}

// A face whose eyes read closed once it is large enough in the preview.
inline Face closedFace(double x, double y, double w, double h)
{
    Face face = faceAt(x, y, w, h);
    face.eyeHint = true;
    face.eyeOpenness = 0.05;
    return face;
}

// A 1280 x 960 photo (preview pixels equal its pixels) with the given faces.
inline Photo photoWith(QList<Face> faces = {}, QString path = QStringLiteral("day/IMG_0001.jpg"))
{
    Photo photo;
    photo.path = std::move(path);
    photo.width = 1280;
    photo.height = 960;
    photo.sharpness = 10;
    photo.faces = std::move(faces);
    return photo;
}

inline void setCell(QList<int> &blocks, int cell, int red, int green, int blue)
{
    blocks[cell * 3] = red;
    blocks[cell * 3 + 1] = green;
    blocks[cell * 3 + 2] = blue;
}

// Grey blocks whose left and right edge columns read the given brightness row by row.
inline QList<int> edgeBlocks(const QList<int> &edge)
{
    QList<int> blocks;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            for (int channel = 0; channel < 3; ++channel)
                blocks.append(column == 0 || column == 7 ? edge[row] : 120);
    return blocks;
}

// A face of a sharp subject, centred at height 0.5, left edge at `x`.
inline Face detailedFace(double x, double detail = 30)
{
    return Face { .x = x, .y = 0.4, .w = 0.12, .h = 0.2, .detail = detail };
}

// A frame of a series of two people beside a vertical band left of cut 28 (width 0.21875): scenery once
// three such frames come 2 s apart.
inline Photo bandedFrame(int index, double seconds)
{
    Photo photo;
    photo.path = QStringLiteral("ceremony/IMG_%1.jpg").arg(index);
    photo.captured = 1000 + seconds;
    photo.camera = QStringLiteral("X 1");
    photo.width = 6000;
    photo.height = 4000;
    photo.blocks = edgeBlocks({ 10, 12, 15, 20, 30, 34, 11, 9 });
    photo.faces = { detailedFace(0.4), detailedFace(0.7) };
    photo.technical = TechnicalEvidence {
        .band = ExposureBand { .axis = ExposureBand::Axis::columns,
            .cut = 28,
            .nearStart = true,
            .coverage = 0.95,
            .dark = 30,
            .contrast = 60 },
    };
    return photo;
}

// A faceless 6000 x 4000 frame of one grey (a face w wide on it is 1280 w preview pixels wide).
inline Photo greyFrame(const QString &path, std::optional<double> time, int grey = 100)
{
    Photo photo = frame(path, time);
    photo.blocks = uniformBlocks(grey, grey, grey);
    return photo;
}

// A frame of a wedding burst: one person 200 preview pixels wide, appearance hash 0.
inline Photo burstFrame(const QString &path, double time)
{
    Photo photo = greyFrame(path, time);
    Face face = openFace(0.4, 0.4, 200.0 / 1280, 0.25);
    face.appearance = 0;
    photo.faces.append(face);
    return photo;
}

// A face at the edge of a burst frame, `pixels` wide on the preview.
inline Face edgeFace(int pixels)
{
    return faceAt(0.9, 0.1, pixels / 1280.0, 0.06);
}
