#pragma once

#include "sheets/RescreenPreviewTask.h"

#include <QDialog>

class ActionButton;
class Desk;
class QScrollArea;
class QThreadPool;
class RescreenResult;
class RuleForm;
class SheetWindow;

// "重新筛选": the rules and the shooting type of a scanned project edited in place (the controller's draft,
// through the setup page's picker and the post-scan rules form in two columns), what a re-run of the
// selection would keep under them (`RescreenResult`, from the keyed `RescreenPreviewTask`), and the way
// out: "恢复重筛前结果" while the project has a saved selection from before its last rescreen (after a
// confirmation), "取消", and "应用重新筛选", enabled for a current preview of a usable draft. While the
// draft would first bring old photos' analysis up to date, a line says the counts may change.
//
// The sheet never closes itself after applying or restoring: the controller ends the editing when either
// succeeds, which closes the sheet through its binding; a refused apply or a failed restore leaves it open.
// "取消", Escape and closing the window end the editing. The preview runs while the sheet is shown.
//
// 840 wide; the rules form scrolls in at most 460 and less when the window is too low for the whole sheet.
//
// Thread contract: main thread.
class RescreenSheet : public QDialog {
    Q_OBJECT

public:
    using Draft = RescreenDraft;

    static constexpr int sheetWidth = 840;
    static constexpr int rulesMaxHeight = 460;

    // `pool` runs the preview's computations (the application's global pool when null).
    explicit RescreenSheet(Desk &desk, QThreadPool *pool = nullptr, QWidget *parent = nullptr);

    const RescreenPreviewTask &task() const { return m_task; }
    RescreenResult *result() const { return m_result; }
    RuleForm *ruleForm() const { return m_form; }
    QScrollArea *rulesArea() const { return m_rulesArea; }
    ActionButton *restoreButton() const { return m_restore; }
    ActionButton *cancelButton() const { return m_cancel; }
    ActionButton *applyButton() const { return m_apply; }
    QWidget *refreshHint() const { return m_refreshHint; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    void confirmRestore();
    // Gives the rules form as much height as it needs up to `rulesMaxHeight`, within the window's height.
    void fitToWindow();

    Desk &m_desk;
    RescreenPreviewTask m_task;
    RuleForm *m_form;
    QScrollArea *m_rulesArea;
    RescreenResult *m_result;
    QWidget *m_refreshHint;
    ActionButton *m_restore;
    ActionButton *m_cancel;
    ActionButton *m_apply;
    SheetWindow *m_window;
};
