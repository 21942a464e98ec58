#pragma once

#include "delivery/XMPLabelPreset.h"
#include "model/Photo.h"
#include "shell/TurnUpdate.h"

#include <QDialog>
#include <QHash>
#include <QString>

class ActionButton;
class Desk;
class QLabel;
class RulePicker;
class RuleToggle;

// How many photos of a project an in-place XMP sync can reach: readable photos with a RAW original, and
// readable photos with a JPEG original (a RAW + JPEG pair counts in both).
struct SyncCounts {
    int raw = 0;
    int jpg = 0;

    bool operator==(const SyncCounts &) const = default;
};

// The counts over the workspace's photos. Pure.
SyncCounts syncCounts(const QHash<QString, Photo> &photos);
// "当前项目可同步：RAW n 张 · JPG m 张".
QString syncCountLine(const SyncCounts &counts);
// Whether the sync can start: some RAW photo, or some JPEG photo while JPEGs are written.
bool syncCanStart(const SyncCounts &counts, bool includeJPG);

// "1 秒同步到 Adobe Bridge / Lightroom": starts the in-place XMP sync of the open project. It shows the
// label vocabulary chosen for the Adobe applications and why (the detection's summary), four switches of
// what is written, how many RAW and JPEG photos can be synced, and "立即 1 秒同步 XMP".
//
// The vocabulary opens as the remembered (or detected) one and every change of it is remembered at once.
// Starting remembers it too, closes the sheet and then asks the workspace for the sync, which does nothing
// without a job or while another operation runs. "取消" and Escape close the sheet and change nothing.
// The counts follow the workspace's photos, once per turn of the event loop.
//
// 560 wide.
//
// Thread contract: main thread.
class SyncBrXMPSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 560;

    explicit SyncBrXMPSheet(Desk &desk, QWidget *parent = nullptr);

    XMPLabelPreset labelPreset() const { return m_labelPreset; }
    const QString &detectionSummary() const { return m_detectionSummary; }
    const SyncCounts &counts() const { return m_counts; }

    RulePicker *presetPicker() const { return m_preset; }
    RuleToggle *jpgToggle() const { return m_jpgToggle; }
    RuleToggle *oneStarToggle() const { return m_oneStarToggle; }
    RuleToggle *reviewToggle() const { return m_reviewToggle; }
    RuleToggle *rejectToggle() const { return m_rejectToggle; }
    QLabel *countLine() const { return m_countLine; }
    ActionButton *cancelButton() const { return m_cancel; }
    ActionButton *startButton() const { return m_start; }

private:
    QWidget *buildHeader();
    QWidget *buildDetection();
    QWidget *buildSettings();
    QWidget *buildSafety();
    RuleToggle *toggle(const QString &text, bool SyncBrXMPSheet::*field);
    void refresh();
    void start();

    Desk &m_desk;
    XMPLabelPreset m_labelPreset;
    QString m_detectionSummary;
    bool m_keepDefaultOneStar = true;
    bool m_includeJPG = true;
    bool m_markExcludedReject = false;
    bool m_includeReview = true;
    SyncCounts m_counts;
    TurnUpdate m_update;

    RulePicker *m_preset = nullptr;
    RuleToggle *m_jpgToggle = nullptr;
    RuleToggle *m_oneStarToggle = nullptr;
    RuleToggle *m_reviewToggle = nullptr;
    RuleToggle *m_rejectToggle = nullptr;
    QLabel *m_countLine = nullptr;
    ActionButton *m_cancel;
    ActionButton *m_start;
};
