#pragma once

#include "shell/GalleryFilterChips.h"
#include "shell/Presentations.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ActionButton;
class Desk;
class MainView;
class MenuButton;
class QCheckBox;
class QHBoxLayout;
class QScrollArea;
class QSlider;
class QToolButton;
struct GallerySections;

// The similar-frame check over the kept photos the gallery lists: one frame per listed id, in order, that
// is kept and has a photo; a new request for the project `projectID`, even without a frame.
RetainedCheckRequest retainedCheckRequest(
    const Desk &desk, const QUuid &projectID, const QList<QString> &ids);

// The gallery pane's second row. From the leading edge: the chips of the filters in force (a strip that
// scrolls sideways without bars; each chip removes its one filter), then under the keep filter the check
// of similar kept frames, under the review filter its tier menu, "隐藏稍后看", "标记本次稍后看" and
// "逐张复核"; at the trailing end the card size slider, which sizes burst and similar-frame cards apart
// from all others.
//
// Thread contract: main thread.
class GalleryFilterRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int sliderWidth = 92;
    static constexpr int sizeStep = 5;
    static constexpr int widest = 335;
    static constexpr int narrowest = 200;
    static constexpr int narrowestBurst = 150;

    // `ids` gives the gallery list as it stands when a button is pressed.
    GalleryFilterRow(MainView &view, std::function<QList<QString>()> ids, QWidget *parent = nullptr);

    // Shows the workspace's filters and `gallery`, what the grid shows now.
    void refresh(const GallerySections &gallery);

    // The chip buttons, in order.
    QList<QToolButton *> chipButtons() const;
    QScrollArea *chipStrip() const { return m_strip; }
    ActionButton *checkButton() const { return m_check; }
    MenuButton *tierMenu() const { return m_tier; }
    QCheckBox *hideLaterBox() const { return m_hideLater; }
    ActionButton *markLaterButton() const { return m_markLater; }
    ActionButton *reviewButton() const { return m_review; }
    QSlider *sizeSlider() const { return m_size; }

private:
    void showChips(const QList<GalleryFilterChip> &chips);
    void showSize(bool bursts);
    void resize(int position);

    MainView &m_view;
    std::function<QList<QString>()> m_ids;
    QUuid m_projectID;
    bool m_bursts = false;
    QList<std::pair<QString, QString>> m_chipNames; // id and title of each chip shown
    QScrollArea *m_strip;
    QHBoxLayout *m_chips;
    ActionButton *m_check;
    MenuButton *m_tier;
    QCheckBox *m_hideLater;
    ActionButton *m_markLater;
    ActionButton *m_review;
    QSlider *m_size;
};
