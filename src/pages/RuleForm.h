#pragma once

#include "model/Topic.h"
#include "pages/StrictnessPreset.h"

#include <QWidget>

#include <optional>

class CreativeControls;
class Desk;
class PostScanControls;
class LinesLabel;
class QualityControls;
class QuantityControls;
class RuleNumber;
class RuleSectionCard;

// The editor of a project's selection rules, embedded by the setup page (before a scan) and the rescreen
// sheet (after one). Four numbered cards: ① quantity, strictness and the burst or same-angle limit,
// ② creative frames, ③ technical faults, ④ the wedding floor before a scan or the quotas for what the
// scan found after it; then the summary of the rules and, while they are out of range, a warning.
// `twoColumn` puts ①② left and ③④ right; otherwise the four stack in order.
//
// The form keeps no copy of the rules: every control shows `Desk.rules` and `Desk.selectedType` and
// writes its one field straight back, clamping nothing. On the controller's rules, type and job signals
// the controls are updated in place (texts, items, visibility), never rebuilt, so a field being typed in
// keeps its text and its focus.
//
// Thread contract: main thread.
class RuleForm : public QWidget {
    Q_OBJECT

public:
    using StrictnessPreset = ::StrictnessPreset;

    RuleForm(Desk &desk, bool isPostScan, bool twoColumn, QWidget *parent = nullptr);

    // Shows what the controller holds now; the controller's signals call it.
    void refresh();

    // Whether card ④ has anything to show after a scan, for the type being edited.
    bool hasPostScanContent() const;
    // The topic whose minimum card ④ edits, as picked (none until the photographer picks one).
    std::optional<Topic> selectedTopic() const;

    // The parts the tests read.
    QuantityControls *quantityControls() const { return m_quantity; }
    QString summary() const;
    bool warningShown() const;

protected:
    bool event(QEvent *event) override;

private:
    // Puts Tab in reading order across the columns once the layout has settled: on the next turn of
    // the event loop after a refresh or a change of the layout.
    void scheduleTabOrder();

    bool m_tabOrderPending = false;
    Desk &m_desk;
    bool m_isPostScan;
    QuantityControls *m_quantity;
    CreativeControls *m_creative;
    QualityControls *m_quality;
    RuleSectionCard *m_qualityCard;
    RuleSectionCard *m_weddingCard = nullptr; // before a scan
    RuleNumber *m_weddingMinimum = nullptr;
    RuleSectionCard *m_postScanCard = nullptr; // after a scan
    PostScanControls *m_postScan = nullptr;
    LinesLabel *m_summary;
    LinesLabel *m_warning;
};
