#pragma once

#include "publish/PublishSettings.h"

#include <QWidget>

#include <functional>

class ActionButton;
class MainView;
class MiddleElidedLabel;
class PublishPlatformList;
class PublishPreviewSection;
class PublishStudioModel;
class PublishWatermarkSection;
class QCheckBox;
class QLabel;
class RuleField;
class SegmentedPicker;
class SliderRow;

// The right-hand column of the publishing studio, top to bottom 18 apart: the live preview (while there
// is something to show), "平台规格" (the five targets, any of them), "构图处理" (fill, fit or blur and a
// line on what it does), the watermark, and "输出" (the project name, the output folder with "更改", "画质",
// "去 GPS" and the naming template). It keeps no state: every control shows and writes the studio's model
// at once; the name and the folder are the model's own, everything else its `settings`.
//
// Thread contract: main thread, as every widget.
class PublishSettingsPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 16;

    PublishSettingsPanel(PublishStudioModel &model, MainView &view, QWidget *parent = nullptr);

    // The output folder chooser: one folder, new ones allowed, "选为输出目录"; a confirmed folder becomes
    // the model's `outputRoot` (the preview is not drawn again).
    void chooseOutput();

    PublishPreviewSection *preview() const { return m_preview; }
    PublishPlatformList *platforms() const { return m_platforms; }
    SegmentedPicker *fitPicker() const { return m_fit; }
    QLabel *fitExplanation() const { return m_fitExplanation; }
    PublishWatermarkSection *watermark() const { return m_watermark; }
    RuleField *projectField() const { return m_project; }
    MiddleElidedLabel *folderPath() const { return m_folder; }
    ActionButton *changeFolderButton() const { return m_changeFolder; }
    SliderRow *qualityRow() const { return m_quality; }
    QCheckBox *stripLocationBox() const { return m_stripLocation; }
    RuleField *namingField() const { return m_naming; }

private:
    void refresh();
    void showOutputRoot();
    void edit(const std::function<void(PublishSettings &)> &change);
    QWidget *outputSection();

    PublishStudioModel &m_model;
    MainView &m_view;
    PublishPreviewSection *m_preview;
    PublishPlatformList *m_platforms;
    SegmentedPicker *m_fit;
    QLabel *m_fitExplanation;
    PublishWatermarkSection *m_watermark;
    RuleField *m_project;
    MiddleElidedLabel *m_folder;
    ActionButton *m_changeFolder;
    SliderRow *m_quality;
    QCheckBox *m_stripLocation;
    RuleField *m_naming;
};
