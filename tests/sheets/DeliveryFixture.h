#pragma once

#include "DeskFixture.h"
#include "ScopedEnv.h"

#include "model/WeddingJob.h"
#include "workspace/Desk.h"

#include <QString>

#include <functional>
#include <memory>

// A delivery test: the real controller on the test's data root, over a project stored by the real
// library and opened; the remembered label vocabulary in a settings folder of the test's own.
class DeliveryTest : public DeskTest {
protected:
    // A finished wedding of eight frames, one camera, 5 s apart but the last two, a burst 0.3 s apart:
    //   1 kept, red, 2 stars, the ceremony; a RAW + JPEG pair (IMG_0001.CR3)
    //   2 kept, 3 stars, no topics
    //   3 kept, blue, 3 stars, the ceremony and the banquet
    //   4 excluded, 5 stars
    //   5 kept by the photographer but unreadable
    //   6 awaiting review
    //   7 kept, the banquet; 8 kept, a RAW + JPEG pair (IMG_0008.DNG)
    // The rules ask for 3 photos of the ceremony and 1 of the toasts.
    static WeddingJob weddingJob();
    // `count` readable kept frames 5 s apart named <folder>/IMG_<n>.JPG, in one or two folders: the first
    // `inFirst` in `first`, the rest in "misc".
    static WeddingJob plainJob(int count, int inFirst = 0, const QString &first = QStringLiteral("misc"));

    // Stores the job (changed by `change` first) and opens it in a new controller.
    Desk &open(WeddingJob job, const std::function<void(WeddingJob &)> &change = {});
    Desk &desk() { return *m_desk; }

    // Replaces the in-place XMP sync when set before `open`.
    DeskServices::SyncXMP sync;

private:
    ScopedEnv m_config { "XDG_CONFIG_HOME", (root() + QStringLiteral("/config")).toUtf8() };
    std::unique_ptr<Desk> m_desk;
};

// The id of frame `n` of `weddingJob`.
QString frameID(int n);

// Lets queued updates run.
void settle();
