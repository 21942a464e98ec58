#pragma once

#include "model/ManualChoice.h"
#include "model/Photo.h"
#include "sheets/FocusBoxes.h"
#include "sheets/PreviewLoad.h"
#include "shell/TurnUpdate.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ActionButton;
class Desk;
class InspectorPane;
class LinesLabel;
class PreviewCache;
class QHBoxLayout;
class QLabel;
class QScrollArea;

// The 100 % eye and focus inspector: for one photo at a time, a crop of its detail preview around one
// face (or animal, or the frame's centre), the whole frame with that region marked in gold, the photo's
// status and reason, and three decisions; it steps through the gallery list.
//
// The list is the workspace's gallery list, read anew whenever it changes; a decision hands the shown
// photo and the choice to `decide` and then steps +1 in the list as it stood before the decision, so the
// photo after the decided one shows even when the decision took the decided one out of the list. A photo
// missing from the list reads position 1 and steps nowhere; a photo the workspace no longer knows shows
// as the photo the sheet was opened for.
//
// Every change of photo resets the face to the first and reads the photo's detail preview (4800 pixels)
// from its original, the scan preview beside it; a detail of an earlier photo never shows. Without an
// open project nothing is read and the panes show the failure.
//
// Keys without modifiers, whatever has the focus: p keep, x exclude, u review, ← and → step, Escape
// closes. 760 wide.
//
// Thread contract: main thread.
class QuickFocusInspectorSheet : public QDialog {
    Q_OBJECT

public:
    using Decide = std::function<void(const Photo &photo, ManualChoice choice)>;

    static constexpr int sheetWidth = 760;
    static constexpr QSize cropSize { 480, 420 };
    static constexpr QSize referenceSize { 220, 165 };

    QuickFocusInspectorSheet(Desk &desk, const Photo &initialPhoto, Decide onDecide, PreviewCache &cache,
        QWidget *parent = nullptr);

    const QString &currentID() const { return m_currentID; }
    Photo currentPhoto() const;
    int faceIndex() const { return m_faceIndex; }
    const QList<FocusBox> &boxes() const { return m_boxes; }
    const std::optional<QImage> &detailImage() const { return m_detail; }
    bool loading() const { return m_loading; }

    void decide(ManualChoice choice);
    void step(int offset);
    void chooseFace(int index);

    LinesLabel *titleLabel() const { return m_title; }
    LinesLabel *statusLabel() const { return m_status; }
    QScrollArea *faceRow() const { return m_faceRow; }
    QList<ActionButton *> faceButtons() const { return m_faceButtons; }
    InspectorPane *cropPane() const { return m_crop; }
    InspectorPane *referencePane() const { return m_reference; }
    ActionButton *keepButton() const { return m_keep; }
    ActionButton *excludeButton() const { return m_exclude; }
    ActionButton *reviewButton() const { return m_review; }
    ActionButton *previousButton() const { return m_previous; }
    ActionButton *nextButton() const { return m_next; }
    ActionButton *closeButton() const { return m_close; }
    QLabel *positionLabel() const { return m_position; }

private:
    QWidget *buildHeader();
    QWidget *buildPanes();
    QWidget *buildFooter();
    void addKey(int key, std::function<void()> action);
    void showPhoto(const QString &id);
    void loadDetail();
    void refresh();
    void refreshFaces();
    void refreshPictures();

    Desk &m_desk;
    Photo m_initialPhoto;
    Decide m_decide;
    PreviewLoad m_load;
    TurnUpdate m_update;
    QString m_currentID;
    int m_faceIndex = 0;
    QList<FocusBox> m_boxes;
    std::optional<QImage> m_detail;
    bool m_loading = false;

    LinesLabel *m_title = nullptr;
    LinesLabel *m_status = nullptr;
    QScrollArea *m_faceRow = nullptr;
    QHBoxLayout *m_faceLine = nullptr;
    QList<ActionButton *> m_faceButtons;
    InspectorPane *m_crop = nullptr;
    InspectorPane *m_reference = nullptr;
    ActionButton *m_keep = nullptr;
    ActionButton *m_exclude = nullptr;
    ActionButton *m_review = nullptr;
    ActionButton *m_previous = nullptr;
    ActionButton *m_next = nullptr;
    ActionButton *m_close = nullptr;
    QLabel *m_position = nullptr;
};
