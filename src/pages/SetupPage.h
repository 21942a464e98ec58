#pragma once

#include "model/WeddingJob.h"
#include "shell/RevealItem.h"

#include <QString>
#include <QWidget>

#include <optional>

class ActionButton;
class Desk;
class MainView;
class QCheckBox;
class LinesLabel;
class QLabel;

// The page of an open project that has not finished its scan: its source folder (and a drop zone for a
// further import), whether subfolders belong to it, the shooting type and culling rules, and the buttons
// that start or continue the scan and save the settings. Everything it edits is the controller's unsaved
// setup (`Desk.rules`, `selectedType`, `recursive`); `Desk.leaveDraft` stores it. While the rules are out
// of range the start and save buttons refuse, and say why beside them and in their tooltips.
//
// Thread contract: main thread; follows the open job, the unsaved setup and the busy text.
class SetupPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int rulesPanelWidth = 630;

    // `reveal` shows the project's folder in the file manager.
    SetupPage(MainView &view, RevealItem reveal, QWidget *parent = nullptr);

    // Whether the unsaved rules, read with their note for the unsaved type, may start a scan.
    static bool rulesUsable(const Desk &desk);
    // The gold note over the buttons: "已扫描 {P} / {I} 张，可继续。", "已载入 {I} 张底片", or none without
    // listed inputs.
    static std::optional<QString> progressNote(const std::optional<WeddingJob> &job);

private:
    void showJob();
    void showUsable();
    void save();

    Desk &m_desk;
    QCheckBox *m_recursive;
    QLabel *m_progress;
    ActionButton *m_start;
    ActionButton *m_save;
    LinesLabel *m_refusal; // why the start and save buttons refuse, shown beside them
};
