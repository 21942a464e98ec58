#pragma once

#include "gallery/RenameSheet.h"
#include "imaging/PreviewSource.h"
#include "model/Photo.h"
#include "sheets/PreviewLoad.h"
#include "sheets/ZoomState.h"
#include "shell/RevealItem.h"
#include "shell/SheetHost.h"
#include "shell/TurnUpdate.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class ActionButton;
class QAbstractButton;
class ColorMenu;
class Desk;
class LinesLabel;
class PreviewCache;
class QCheckBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QSlider;
class RatingControl;
class ReviewInput;
class ZoomCanvas;

// The large preview in which the photographer pages through the gallery's photos one at a time, looks at
// each fitted or zoomed up to 8×, and decides on it: keep, review, exclude and move on, stars, colour label,
// rename, and which original of a RAW + JPEG pair to look at. A window-modal sheet of 940 × 680.
//
// It opens on a `SheetHost::ZoomLaunch`: the photo, the list it pages through (the photo alone when the
// gallery does not show it), the format to show first and what to tell when it goes. Everything it
// decides goes through `Desk`; every picture comes from the preview cache:
// - the fit preview (1280) of the original shown is taken from memory within the call, else read; the
//   bitmap on screen stays until the new one is there, and a read that returns nothing shows the canvas's
//   failure. Once it is there the two photos on each side are read ahead at fit size.
// - the detail preview (4800) is read while the loupe is on or the zoom is above 1.1, and kept when the
//   zoom returns to 1.
// - paging (the arrows, the canvas's page turn) does not wrap; it shows the neighbour's fit preview from
//   memory at once (else nothing until it is read), fitted, without detail or failure; the loupe, the face
//   boxes and the chosen format stay.
//
// Keys (`zoomKey`, through a `ReviewInput` on the sheet; see `ZoomKeys`): the arrows and Esc go on to the
// previous, next and close buttons. However it goes, the sheet tells `onClose` once which photo it showed.
//
// Thread contract: main thread.
class ZoomView : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize sheetSize { 940, 680 };
    static constexpr int padding = 16;

    ZoomView(Desk &desk, const SheetHost::ZoomLaunch &launch, PreviewCache &cache, RevealItem reveal,
        QWidget *parent = nullptr);
    ~ZoomView() override;

    const QList<QString> &photoIDs() const { return m_ids; }
    int index() const { return m_index; }
    // The photo at `index`, when the workspace knows it.
    std::optional<Photo> currentPhoto() const;
    // The preview source of the photo at a position; none outside the list, without a photo or a project.
    std::optional<PreviewSource> previewSource(int index) const;
    const std::optional<QString> &chosenFormat() const { return m_chosenFormat; }
    // The pictures, zoom, pan, face boxes and loupe of the canvas.
    ZoomState &zoom() { return m_zoom; }
    ZoomCanvas *canvas() const { return m_canvas; }
    // The rename sheet while it is open.
    RenameSheet *renameSheet() const { return m_rename; }

    // Shows the photo `step` places on; nothing beyond the ends of the list.
    void move(int step);
    // Shows the photo's original of that format (upper-case extension); nothing when it is shown already.
    void chooseFormat(const QString &format);
    // The keyboard handler: true when the key was taken.
    bool zoomKey(QKeyEvent &event);
    // Excludes the photo; when that took effect, it leaves the list and the next photo shows (the view
    // closes on the only one).
    void rejectAndAdvance(const QString &id);
    void openRename(const Photo &photo);

    void done(int result) override;

private:
    QWidget *buildMissing();
    QWidget *buildHeader();
    QWidget *buildControls();
    QWidget *buildFooter();
    void addKey(int key, QAbstractButton *button);

    void refresh();
    void refreshZoomControls();
    void refreshOriginals(const Photo &photo);
    void refreshDecisions(const Photo &photo);
    void syncSource();
    void syncDetail();
    void prefetchAdjacent();
    void showAt(int index);
    void resetZoom();
    void leave();

    Desk &m_desk;
    PreviewCache &m_cache;
    RevealItem m_reveal;
    std::function<void(const QString &)> m_onClose;
    QList<QString> m_ids;
    int m_index = 0;
    std::optional<QString> m_chosenFormat;
    bool m_left = false;

    ZoomState m_zoom;
    PreviewLoad m_fit;
    PreviewLoad m_detail;
    std::optional<PreviewSource> m_source;
    TurnUpdate m_update;
    QPointer<RenameSheet> m_rename;
    ReviewInput *m_input;

    QWidget *m_missing = nullptr;
    QWidget *m_content = nullptr;
    LinesLabel *m_name = nullptr;
    LinesLabel *m_reason = nullptr;
    ActionButton *m_previous = nullptr;
    QLabel *m_counter = nullptr;
    ActionButton *m_next = nullptr;
    ActionButton *m_close = nullptr;
    ActionButton *m_missingClose = nullptr;
    RatingControl *m_rating = nullptr;
    ColorMenu *m_color = nullptr;
    QCheckBox *m_faces = nullptr;
    ActionButton *m_hand = nullptr;
    ActionButton *m_loupe = nullptr;
    QSlider *m_slider = nullptr;
    ActionButton *m_fitButton = nullptr;
    ZoomCanvas *m_canvas = nullptr;
    QHBoxLayout *m_originals = nullptr;
    QHBoxLayout *m_decisions = nullptr;
    // What the footer's rebuilt parts were last made for.
    QString m_originalsKey;
    QString m_decisionsKey;
};
