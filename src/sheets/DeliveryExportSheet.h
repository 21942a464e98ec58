#pragma once

#include "sheets/ChangesSheet.h"
#include "sheets/DeliveryFacts.h"
#include "shell/TurnUpdate.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class ActionButton;
class Desk;
class ExportChoicesMenu;
class ExportScopeControls;
class LinesLabel;
class MomentSummary;
class QLabel;
class QScrollArea;
class RulePicker;
class RuleToggle;
class RoundedPanel;
class SheetHeight;

// "导出照片": which photos of the open project a delivery takes and how, before any folder is chosen. The
// photographer edits the scope (`ExportScopeControls`, the topic and format menus), the XMP sidecars and
// their label vocabulary, whether existing sidecars travel with RAW files and how copies are verified,
// and sees live what that takes: the count of photos and original files, the wedding moments they cover,
// the job's delivery-count notice. The sheet copies nothing: "选择导出位置" hands the seven choices to
// `onExport`; "改用 1 秒同步" (offered while a RAW original is taken) calls `onSwitchToSync`; "返回工作台"
// and Escape close it. "核对重筛变化" opens the last rescreen's changes over this sheet.
//
// Everything shown is `deliveryFacts` of the workspace, the request and the sheet's options, brought up
// to date once per turn of the event loop after any change of the workspace or an edit in the sheet.
//
// 600 wide; the options card scrolls when the window is too low for the whole sheet.
//
// Thread contract: main thread.
class DeliveryExportSheet : public QDialog {
    Q_OBJECT

public:
    using SwitchToSync = std::function<void()>;
    using Export = std::function<void(const DeliveryChoices &choices)>;

    static constexpr int sheetWidth = 600;

    // Opens on the request's scope with `preset` as the label vocabulary; `openComparison` serves the
    // changes sheet it opens over itself.
    DeliveryExportSheet(Desk &desk, DeliveryExportRequest request, XMPLabelPreset preset,
        SwitchToSync onSwitchToSync, Export onExport, ChangesSheet::OpenComparison openComparison,
        QWidget *parent = nullptr);

    const DeliveryExportRequest &request() const { return m_request; }
    const DeliveryOptions &options() const { return m_options; }
    const DeliveryFacts &facts() const { return m_facts; }
    // Brings the sheet up to date now (it does so by itself on the next turn after a change).
    void refresh();

    ActionButton *clearButton() const { return m_clear; }
    QWidget *banner() const { return m_banner; }
    ActionButton *switchButton() const { return m_switch; }
    ExportScopeControls *scopeControls() const { return m_scope; }
    ExportChoicesMenu *topicMenu() const { return m_topics; }
    ExportChoicesMenu *formatMenu() const { return m_formats; }
    RuleToggle *copyXMPToggle() const { return m_copyXMP; }
    RuleToggle *writeRatingsToggle() const { return m_writeRatings; }
    QWidget *presetRow() const { return m_presetRow; }
    RulePicker *presetPicker() const { return m_preset; }
    RuleToggle *oneStarToggle() const { return m_oneStar; }
    RuleToggle *verifyToggle() const { return m_verify; }
    QLabel *selectionLine() const { return m_selection; }
    RuleToggle *preserveToggle() const { return m_preserve; }
    QLabel *countLine() const { return m_count; }
    MomentSummary *momentSummary() const { return m_moments; }
    ActionButton *changesButton() const { return m_changes; }
    LinesLabel *countNotice() const { return m_notice; }
    ActionButton *backButton() const { return m_back; }
    ActionButton *exportButton() const { return m_export; }
    QScrollArea *optionsArea() const { return m_optionsArea; }
    // The changes sheet open over this one, or null.
    ChangesSheet *changesSheet() const { return m_changesSheet; }

private:
    QWidget *buildBanner();
    QWidget *buildOptions();
    QWidget *buildCountLine();
    template <class Change> void edit(Change change);
    void showChanges();

    Desk &m_desk;
    const DeliveryExportRequest m_request;
    SwitchToSync m_onSwitchToSync;
    Export m_onExport;
    ChangesSheet::OpenComparison m_openComparison;
    DeliveryOptions m_options;
    DeliveryFacts m_facts;
    TurnUpdate m_update;

    ActionButton *m_clear;
    QWidget *m_banner;
    ActionButton *m_switch;
    ExportScopeControls *m_scope;
    ExportChoicesMenu *m_topics;
    ExportChoicesMenu *m_formats;
    RuleToggle *m_copyXMP;
    RuleToggle *m_writeRatings;
    QWidget *m_presetRow;
    RulePicker *m_preset;
    RuleToggle *m_oneStar;
    RuleToggle *m_verify;
    QLabel *m_selection;
    RuleToggle *m_preserve;
    QLabel *m_countSymbol;
    QLabel *m_count;
    MomentSummary *m_moments;
    ActionButton *m_changes;
    LinesLabel *m_notice;
    ActionButton *m_back;
    ActionButton *m_export;
    RoundedPanel *m_card;
    QScrollArea *m_optionsArea;
    QPointer<ChangesSheet> m_changesSheet;
};
