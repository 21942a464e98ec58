#pragma once

#include "DeskFixture.h"
#include "ReviewJobs.h"

#include "workspace/Desk.h"

#include <functional>

using Edit = std::function<void(Desk &)>;

inline Face face(double x)
{
    Face face;
    face.x = x;
    face.y = 0.4;
    face.w = 0.1;
    face.h = 0.15;
    return face;
}

// A job of four readable frames in two groups of two, the first two with two faces each, and a fifth
// that could not be read; photo 1 is kept and photo 2 excluded. It has a delivery folder and every
// optional review field absent.
inline WeddingJob editJob()
{
    WeddingJob job = reviewJob({ 0, 5, 10, 15, 20 });
    job.photos[4].error = QStringLiteral("无法读取");
    for (int i : { 0, 1 })
        job.photos[i].faces = { face(0.2), face(0.6) };
    job.groups = { PhotoGroup { QUuid::createUuid(), ids({ 1, 2 }) },
        PhotoGroup { QUuid::createUuid(), ids({ 3, 4 }) } };
    job.decisions = { { id(1), ManualChoice::keep }, { id(2), ManualChoice::exclude } };
    job.lastDelivery = QUrl::fromLocalFile(QStringLiteral("/out/交付/"));
    return job;
}

inline Photo photo(const Desk &desk, int n)
{
    return desk.photos().value(id(n));
}

// Review-edit tests count the proposals of the real engine.
class ReviewEditTest : public DeskTest {
protected:
    DeskServices countingServices()
    {
        DeskServices services = probe.services();
        services.propose = [this, engine = services.propose](const WeddingJob &job) {
            ++proposals;
            return engine(job);
        };
        return services;
    }

    int proposals = 0;
};
