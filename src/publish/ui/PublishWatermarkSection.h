#pragma once

#include "publish/PublishSettings.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class ActionButton;
class MainView;
class MiddleElidedLabel;
class PublishStudioModel;
class RuleField;
class SegmentedPicker;
class SliderRow;

// One position of the watermark grid: its box-drawing character on a small card, gold while it is the
// chosen position. Its tooltip is "水印位置"; its accessible name names the position.
class AnchorCell : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int cellWidth = 30;
    static constexpr int cellHeight = 26;

    explicit AnchorCell(PublishAnchor anchor, QWidget *parent = nullptr);

    PublishAnchor anchor() const { return m_anchor; }
    bool chosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override { return { cellWidth, cellHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PublishAnchor m_anchor;
    bool m_chosen = false;
};

// "水印": the kind ("无水印", "文字", "Logo 图片"); with text, the field "水印文字"; with a logo, its file
// name ("未选择 Logo" without one, cut in the middle) and "选择 PNG"; with any mark, the 3 × 3 position
// grid beside "大小" (5–40 %) and "不透明度" (10–100 %). Every edit writes the model's `settings` at once;
// switching the kind keeps the text and the logo; the margin is never touched.
//
// Thread contract: main thread, as every widget.
class PublishWatermarkSection : public QWidget {
    Q_OBJECT

public:
    PublishWatermarkSection(PublishStudioModel &model, MainView &view, QWidget *parent = nullptr);

    // The logo chooser: one picture file (PNG first, any picture the program reads), "选择 Logo"; a
    // confirmed choice becomes the logo's path.
    void chooseLogo();

    SegmentedPicker *kindPicker() const { return m_kind; }
    RuleField *textField() const { return m_text; }
    QWidget *logoRow() const { return m_logoRow; }
    MiddleElidedLabel *logoName() const { return m_logoName; }
    ActionButton *chooseLogoButton() const { return m_chooseLogo; }
    QWidget *placement() const { return m_placement; }
    const QList<AnchorCell *> &cells() const { return m_cells; }
    SliderRow *scaleRow() const { return m_scale; }
    SliderRow *opacityRow() const { return m_opacity; }

private:
    void refresh();
    void edit(const std::function<void(WatermarkConfig &)> &change);

    PublishStudioModel &m_model;
    MainView &m_view;
    SegmentedPicker *m_kind;
    RuleField *m_text;
    MiddleElidedLabel *m_logoName;
    ActionButton *m_chooseLogo;
    QWidget *m_logoRow;
    QWidget *m_placement;
    QList<AnchorCell *> m_cells;
    SliderRow *m_scale;
    SliderRow *m_opacity;
};
