#pragma once

#include "delivery/ExportScope.h"
#include "delivery/XMPLabelPreset.h"
#include "model/Photo.h"
#include "model/Topic.h"
#include "model/WeddingMoment.h"
#include "shell/Presentations.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Desk;

// The delivery sheet's own state: the scope being edited and the photographer's choices, as the sheet
// starts them for a request and as its controls change them.
struct DeliveryOptions {
    ExportScope exportScope;
    bool preserveOtherFilters = true; // keep the workbench's search and other filters
    bool writeRatings = true; // ratings and colours as XMP sidecars
    XMPLabelPreset labelPreset = XMPLabelPreset::bridgeCN;
    bool keepDefaultOneStar = true; // kept photos without stars get 1 in the XMP
    bool verifyHashes = false; // SHA-256 instead of the byte-size check
    bool exportChanges = false; // the last rescreen's changes shown over the sheet
    bool copyExistingXMP = false; // a RAW file's existing sidecar travels along

    // The request's scope; the other filters kept only when nothing was selected; `preset` for labels.
    static DeliveryOptions initial(const DeliveryExportRequest &request, XMPLabelPreset preset);

    bool operator==(const DeliveryOptions &) const = default;
};

// One wedding moment in the delivery: how many of the photos delivered show it, and the minimum the
// job's rules ask for it.
struct DeliveryMomentRow {
    WeddingMoment moment = WeddingMoment::preparation;
    int count = 0;
    int requested = 0;

    bool operator==(const DeliveryMomentRow &) const = default;
};

// Everything the delivery sheet shows and hands over, derived from the workspace, the request and the
// sheet's own state; nothing else feeds the sheet.
struct DeliveryFacts {
    // Upper-cased extensions of the readable photos' own files and RAW companions, in plain string order.
    QStringList availableFormats;
    // The topics of the readable photos ("未分类" for a photo without any), in topic order.
    QList<Topic> availableTopics;
    // The photos the workbench's search and other filters leave, whatever their status, topic, format,
    // stars or colour; and whether that is fewer than the job's photos.
    QSet<QString> otherFilterIDs;
    bool narrowedByOtherFilters = false;
    // The grid selection, else the other filters' photos while kept and narrowing, else none.
    std::optional<QSet<QString>> effectiveSelection;
    // The photos the scope takes within the selection, in capture order.
    QList<Photo> matchingPhotos;
    // Some matching photo has a RAW original of a chosen format.
    bool hasRAWOriginal = false;
    // The matching photos' originals of the chosen formats (all of them when none is chosen).
    int originalFileCount = 0;
    // No selection, and the scope is every kept photo (any format): the run then applies the job's cap.
    bool wholeKeptScope = false;
    // The whole kept scope without a format restriction: the moments' minimums apply.
    bool fullDelivery = false;

    // A wedding job (or one without a type) is open: the moment summary shows.
    bool showsMoments = false;
    // One row per moment of the workspace's coverage, in moment order; empty when the job has none.
    QList<DeliveryMomentRow> momentRows;
    // How the kept count meets the job's quantity ("超出交付上限 3 张"), for the whole kept scope only.
    std::optional<QString> countNotice;
    // The number of delivery changes the last rescreen recorded.
    int changeCount = 0;
    // "选择导出位置" may run: some original is taken, and the whole kept scope is not over the cap.
    bool canExport = false;
    // The seven values handed over, in order.
    DeliveryChoices choices;

    bool operator==(const DeliveryFacts &) const = default;
};

// The facts of the sheet for `request` and `options` over the workspace's state now. Reads only; main
// thread. Without an open job every list is empty, every count 0 and nothing can be exported.
DeliveryFacts deliveryFacts(
    const Desk &desk, const DeliveryExportRequest &request, const DeliveryOptions &options);

// The texts the sheet shows for its facts. Numbers in plain decimal.
namespace DeliveryTexts {

// "N 张照片 · M 个原片文件".
QString countLine(int photos, int files);
// "范围限定为手动选中的 N 张".
QString selectionLine(int selected);
// "核对重筛变化 · K 张".
QString changesButton(int changes);

// The moment summary: "本次导出环节 · N 项" over the moments with photos delivered; each moment as
// "<moment> · 本次 k 张", followed by " · 目标至少 r 张" in a full delivery when it asks for some; the
// number of moments below their minimum in a full delivery as "n 项低于最低张数" (none when there is
// none or the delivery is not full).
QString momentMenuTitle(const QList<DeliveryMomentRow> &rows);
QString momentRowText(const DeliveryMomentRow &row, bool fullDelivery);
std::optional<QString> shortfallText(const QList<DeliveryMomentRow> &rows, bool fullDelivery);

} // namespace DeliveryTexts
