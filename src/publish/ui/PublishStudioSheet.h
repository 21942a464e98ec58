#pragma once

#include "shell/FolderReveal.h"
#include "publish/PublishPipeline.h"

#include <QDialog>

#include <memory>

class ActionButton;
class MainView;
class PublishSettingsPanel;
class PublishSourcePanel;
class PublishStudioFooter;
class PublishStudioModel;
class QLabel;
class QScrollArea;

// The publishing studio: a dark 940 × 660 sheet over the window. Header ("发布台", what it does, the
// counts "N 张 · M 个文件" and "关闭"), the source panel beside the settings column (which scrolls), and the
// footer with the run and "开始导出". Return presses "开始导出" whatever has the focus.
//
// The sheet makes its own `PublishStudioModel` (so every opening starts with no sources and the stored
// settings) and ties it to its changes: a settings change is stored and draws the preview again; a new
// picked source or preview target draws it again; the sheet going away (however it closes, a run or not)
// stores the settings and the output folder. A run goes on after the sheet closes.
//
// Thread contract: main thread.
class PublishStudioSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 940;
    static constexpr int sheetHeight = 660;

    // `engine` stands in for the publish engine's decode and render (tests, benchmarks); `openFolder`
    // opens the output folder in the file manager.
    explicit PublishStudioSheet(MainView &view, PublishPipeline::RunServices engine = {},
        RevealItem openFolder = openInFileManager, QWidget *parent = nullptr);
    ~PublishStudioSheet() override;

    PublishStudioModel &model() const { return *m_model; }
    QLabel *countsLabel() const { return m_counts; }
    ActionButton *closeButton() const { return m_close; }
    PublishSourcePanel *sourcePanel() const { return m_sources; }
    QScrollArea *settingsArea() const { return m_settingsArea; }
    PublishSettingsPanel *settingsPanel() const { return m_settings; }
    PublishStudioFooter *footer() const { return m_footer; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *header();
    void showCounts();

    std::unique_ptr<PublishStudioModel> m_model;
    QLabel *m_counts;
    ActionButton *m_close;
    PublishSourcePanel *m_sources;
    QScrollArea *m_settingsArea;
    PublishSettingsPanel *m_settings;
    PublishStudioFooter *m_footer;
};
