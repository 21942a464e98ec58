#pragma once

#include "imaging/PreviewCache.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <optional>

// What one wait for a preview was answered: how often, with what, and whether always on the main thread.
// Keep it at a fixed address while its callback may run.
struct Answer {
    int count = 0;
    std::optional<QImage> picture;
    bool onMainThread = true;

    PreviewCache::Callback callback()
    {
        return [this](std::optional<QImage> answered) {
            ++count;
            picture = std::move(answered);
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
};
