#pragma once

#include "delivery/DeliveryAttempt.h"
#include "model/WeddingJob.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the header line of the review page shows for the open job, left to right; an item that does not
// show is absent. Counts are plain decimal digits. The quantities are those of the job's effective rules
// (its rules with their note read for its shooting type).
struct ReviewHeaderItems {
    // The distance to the delivery target: a button asking the fill sheet for `fillCount` photos while a
    // target or range is short, else plain gold text.
    struct Notice {
        QString text;
        std::optional<int> fillCount;

        bool operator==(const Notice &) const = default;
    };
    // The button that shows the last delivery's folder, its title and symbol by the run's outcome.
    struct Reveal {
        QString title;
        QString symbol;

        bool operator==(const Reveal &) const = default;
    };

    QString analysed; // "已分析 N 张"
    QString quantity; // "{quantityLabel} · 已留 K 张"
    std::optional<QString> unreadable; // "{U} 张读取失败", from one unreadable photo
    std::optional<Notice> notice;
    std::optional<QString> rescreenChanges; // "重筛变化 C" while the job has a change list, empty too
    bool noteMenu = false; // the note is read (not switched off) and holds more than white space
    std::optional<QString> retry; // "重试失败的 F 个文件" while the shown delivery left failures
    std::optional<Reveal> reveal; // while a delivery of this window finished

    bool operator==(const ReviewHeaderItems &) const = default;
};

// The header of `job`: `analysed` photo records, `kept` of them kept; `result` and `lastAttempt` are the
// window's last delivery folder and run.
ReviewHeaderItems reviewHeaderItems(const WeddingJob &job, qsizetype analysed, int kept,
    const std::optional<QUrl> &result, const std::optional<Delivery::Attempt> &lastAttempt);
