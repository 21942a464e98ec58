#pragma once

#include "grouping/ReviewCluster.h"
#include "model/GalleryStatus.h"
#include "model/ReviewTier.h"
#include "workspace/ReviewSections.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// The headers of the grid's sections: a review cluster's title over its cards; a capture scene's number,
// time span, counts and its menu button on a panel; a similar-frame group's number, counts and menu button
// on a panel with a hairline under it. A header is a plain value made from its section each time the grid
// reads the workspace, then laid out and painted by the functions below.
//
// Thread contract: main thread (fonts, painting); the values themselves are plain.

// The review tiers' titles: later "可稍后看", compare "对照判断", important "优先核对".
QString reviewTierTitle(ReviewTier tier);

// A capture time ("HH:mm") as the camera's clock showed it: stored dates hold that clock read as UTC, so
// it is formatted at offset 0, whatever the computer's time zone.
QString captureClock(double date);

// One text of a header row, left to right.
struct HeaderText {
    QString text;
    QFont font;
    QColor color;
    QString symbol; // drawn before the text, in its colour; empty for none

    bool operator==(const HeaderText &) const = default;
};

struct SectionHeader {
    enum class Kind { review, scene, similar };

    Kind kind = Kind::review;
    // The header's identifier for assistive technology ("capture-scene-3", "burst-group-2"); empty for a
    // review cluster.
    QString identifier;
    QList<HeaderText> texts; // the first one gives way (elided) when the row is short
    QString menuTitle; // "整组决定", "场景操作", "本组操作"; empty: no menu

    bool operator==(const SectionHeader &) const = default;

    // The texts joined, as assistive technology reads the header.
    QString accessibleName() const;
};

// "{tier} · {reason} · {n} 张"; the menu "整组决定" from two photos.
SectionHeader reviewHeader(const ReviewCluster &cluster);
// "场景 N", the time span ("HH:mm", "HH:mm–HH:mm" or "无拍摄时间"), "{shown} 张连拍 · 场景共 {all} 张" and
// "场景已留 K 张" counted over the whole scene (ids the status table lacks don't count).
SectionHeader sceneHeader(const SceneSection &section, const QHash<QString, GalleryStatus> &statusByID);
// "第 N 组", "{n} 张" or "显示 {shown}/{all} 张", "已保留 K 张".
SectionHeader similarHeader(const BurstSection &section);

// Where the parts of a header stand in its frame.
struct HeaderParts {
    QRectF frame;
    QList<QRectF> texts; // one per text, the symbol included
    QRectF menu; // the menu button; empty without one

    bool operator==(const HeaderParts &) const = default;
};

// The header's height at its fonts.
double headerHeight(const SectionHeader &header);
HeaderParts headerParts(const QRectF &frame, const SectionHeader &header);
// Paints the header; `menuPressed` draws its menu button held down.
void paintSectionHeader(QPainter &painter, const HeaderParts &parts, const SectionHeader &header, bool menuPressed);
