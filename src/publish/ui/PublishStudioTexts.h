#pragma once

#include "publish/PublishPipeline.h"
#include "publish/PublishSettings.h"
#include "publish/PublishTarget.h"

#include <QString>

// The texts the publishing studio's window shows for the model's values, each from one place.
//
// Thread contract: pure; any thread.
namespace PublishStudioTexts {

// The header's counts: "3 张 · 6 个文件".
QString counts(int sources, int outputs);
// The footer's line before a run: "先选成片" without sources, else "预计 6 个文件".
QString estimate(int sources, int outputs);
// The footer's count during a run: "2/6".
QString progress(int done, int total);
// A slider's value as a whole percentage, truncated toward zero: 0.9 "90%", 0.999 "99%", 0.57 "56%".
QString percent(double value);

// A platform row's size text: "1242×1656 · 3:4".
QString sizeText(PublishTarget target);
// The preview's target line: "小红书 · 竖版 · 1242×1656".
QString targetLine(PublishTarget target);

// The layout picker's segments and the line under it.
QString fitTitle(PublishFit fit);
QString fitExplanation(PublishFit fit);

// The watermark picker's segments: "无水印", "文字", "Logo 图片".
QString kindTitle(WatermarkConfig::Kind kind);
// A position cell's character (┌ … ┘) and its accessible name ("水印位置 · 左上").
QString anchorMark(PublishAnchor anchor);
QString anchorName(PublishAnchor anchor);

// Whether the preview says the face-aware crop is in force: the source has a face box and the layout is
// fill.
bool showsFaceBadge(const PublishSource &source, PublishFit fit);

} // namespace PublishStudioTexts
