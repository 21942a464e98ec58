#pragma once

#include "sheets/FillCandidateList.h"
#include "shell/Presentations.h"

#include <QDialog>
#include <QList>

class ActionButton;
class Desk;
class QLabel;

// The alternates that may fill a delivery shortfall, best first: the job's fill candidates for the
// request's moment, over the workspace's proposals when any of them carries a fill score, else over a
// fresh run of the proposal engine on the open job (the workspace's proposals stay as they are), kept only
// while the workspace lists the photo as excluded and its proposal as a similar alternate. Empty without
// an open job.
QList<FillCandidate> fillSheetCandidates(Desk &desk, const FillRequest &request);

// "<moment> · 缺 N 张" (or "交付目标 · 缺 N 张" for the delivery as a whole).
QString fillSheetTitle(const FillRequest &request);

// Fills a shortfall: lists the alternates (computed each time the sheet shows; edits made elsewhere meanwhile
// do not refresh it) as checkable rows, ticks the top ones on request, and confirms the ticked photos as
// kept in one review edit (one undo step), then closes. Confirming needs between 1 and the request's count
// ticked. "取消" and Escape close it with no edit. 620 × 460.
//
// Thread contract: main thread.
class FillSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize sheetSize { 620, 460 };

    FillSheet(Desk &desk, const FillRequest &request, PreviewCache &cache, QWidget *parent = nullptr);

    FillCandidateModel &model() { return m_model; }
    FillCandidateList *list() const { return m_list; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *countLine() const { return m_counts; }
    ActionButton *preselectButton() const { return m_preselect; }
    ActionButton *cancelButton() const { return m_cancel; }
    ActionButton *confirmButton() const { return m_confirm; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void confirm();

    Desk &m_desk;
    FillRequest m_request;
    FillCandidateModel m_model;
    FillCandidateList *m_list;
    QLabel *m_title;
    QLabel *m_counts;
    ActionButton *m_preselect;
    ActionButton *m_cancel;
    ActionButton *m_confirm;
};
