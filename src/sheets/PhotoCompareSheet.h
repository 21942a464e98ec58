#pragma once

#include "grouping/PhotoComparison.h"
#include "sheets/RetainedPairNavigation.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButton;
class ComparisonActionBar;
class ComparisonPane;
class ComparisonPhotoPicker;
class ComparisonState;
class Desk;
class LinesLabel;
class PreviewCache;
class QDialog;
class QKeyEvent;
class QLabel;
class ReviewBlock;
class ReplacementFeedback;

// The side-by-side comparison: a locked reference photo on the left, the candidates one at a time on the
// right (or the photo picker while picking), both at one zoom and pan on the same person, and the
// decisions on the two. Its state is a `ComparisonState` of its own, discarded with the sheet; everything
// it decides is a `Desk` edit, and it redraws at once from `Desk`'s signals, copying none of its state.
//
// From the top: the header (title, "对比中 N 张" or the similar-frame check's summary, "添加照片",
// "查看主要人物", the loupe, the zoom and "关闭"), the two panes, the notice of the last decision with its
// undo, the capture times and eyes of the two photos, and the decisions of an ordinary comparison. A photo
// `Desk` does not hold, or no open job, leaves its pane's place empty and shows the rest.
//
// `close` is what "关闭" and Escape call; while picking, Escape only leaves picking (`escape`).
//
// 1060 × 650 on `panel` (its dialog keeps within a smaller window, `comparisonDialog`).
//
// Thread contract: main thread.
class PhotoCompareSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize sheetSize { 1060, 650 };

    // The panes and the picker read their pictures through `cache`.
    PhotoCompareSheet(Desk &desk, PhotoComparison comparison,
        std::optional<RetainedPairNavigation> pairNavigation, PreviewCache &cache,
        std::function<void()> close, QWidget *parent = nullptr);
    ~PhotoCompareSheet() override;

    ComparisonState &state() const { return *m_state; }

    // What Escape does: leaves picking, or closes the sheet.
    void escape();
    // The sheet's keys (`CompareKeys`), offered by the window whatever has the focus (but editable text):
    // true when taken. Return, which no key row takes, presses the review's default action.
    bool compareKey(QKeyEvent &event);

    // The parts, for tests.
    QLabel *titleLabel() const { return m_title; }
    LinesLabel *summaryLabel() const { return m_summary; }
    QLabel *countLabel() const { return m_count; }
    ActionButton *addButton() const { return m_add; }
    ActionButton *mainPersonButton() const { return m_mainPerson; }
    ActionButton *loupeButton() const { return m_loupe; }
    ActionButton *zoomButton() const { return m_zoom; }
    ActionButton *closeButton() const { return m_close; }
    ComparisonPane *leftPane() const { return m_left; }
    ComparisonPane *rightPane() const { return m_right; }
    // The photo picker while picking, else null.
    ComparisonPhotoPicker *picker() const { return m_picker; }
    ActionButton *placeholderButton() const { return m_placeholder; }
    ReplacementFeedback *notice() const { return m_notice; }
    LinesLabel *captionLabel() const { return m_caption; }
    ComparisonActionBar *actionBar() const { return m_actions; }
    ReviewBlock *reviewBlock() const { return m_review; }

private:
    QWidget *buildHeader();
    QWidget *buildPanes();
    void refresh();
    void refreshPane(ComparisonPane &pane, const std::optional<QString> &id, bool focused);
    void showPicker(bool picking);

    ComparisonState *m_state;
    PreviewCache &m_cache;
    std::function<void()> m_dismiss;
    QLabel *m_title = nullptr;
    LinesLabel *m_summary = nullptr;
    QLabel *m_count = nullptr;
    ActionButton *m_add = nullptr;
    ActionButton *m_mainPerson = nullptr;
    ActionButton *m_loupe = nullptr;
    ActionButton *m_zoom = nullptr;
    ActionButton *m_close = nullptr;
    ComparisonPane *m_left = nullptr;
    ComparisonPane *m_right = nullptr;
    ComparisonPhotoPicker *m_picker = nullptr;
    ActionButton *m_placeholder = nullptr;
    QWidget *m_placeholderCard = nullptr;
    ReplacementFeedback *m_notice = nullptr;
    LinesLabel *m_caption = nullptr;
    ComparisonActionBar *m_actions = nullptr;
    ReviewBlock *m_review = nullptr;
};

// The comparison sheet in a dialog of its own, window-modal over `parent` when one is given (else over
// whatever window the caller sets it on): `sheetSize`, or less over a window too small for it, keeping
// `SheetHeight::margin` inside the window. Its owner deletes it.
QDialog *comparisonDialog(Desk &desk, const PhotoComparison &comparison, PreviewCache &cache,
    std::optional<RetainedPairNavigation> pairNavigation = std::nullopt, QWidget *parent = nullptr);

// Opens the comparison over `over` (a sheet that shows it over itself), without pair navigation; the
// dialog deletes itself once closed.
void openComparison(Desk &desk, PreviewCache &cache, QWidget &over, const PhotoComparison &comparison);
