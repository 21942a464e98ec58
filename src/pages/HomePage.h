#pragma once

#include "model/ShootingType.h"
#include "pages/PublishStudioCard.h"
#include "shell/RevealItem.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

class CastShadow;
class CategoryGroup;
class ContinueCard;
class Desk;
class HomeHeader;
class HomeImportTile;
class HomeQuickPresets;
class MainView;
class QueueProgress;
class RecentProjects;
class QVBoxLayout;

// The start page: one centred column at most 1080 wide of the header, the two entry tiles, the quick
// presets, the queue strip while work runs, the latest project to continue, the next recent projects and
// the projects by shooting type. It keeps no state of its own: it follows `Desk`'s project list and busy
// text and `MainView`'s update offer, updating what it shows in place; of the projects it makes widgets
// only for those it shows. Only the import tile takes drops. Its sections are made in reading order, which
// Tab follows.
//
// Thread contract: main thread, as every widget.
class HomePage : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 1080;

    // `reveal` shows a project's source folder in the file manager; `studio` makes the publishing studio
    // its card opens (none: the card opens nothing).
    HomePage(MainView &view, RevealItem reveal, PublishStudioFactory studio = {}, QWidget *parent = nullptr);

    HomeHeader *header() const { return m_header; }
    HomeImportTile *importTile() const { return m_importTile; }
    PublishStudioCard *studioCard() const { return m_studioCard; }
    HomeQuickPresets *presets() const { return m_presets; }
    QueueProgress *strip() const { return m_strip; }
    ContinueCard *continueCard() const { return m_continue; }
    RecentProjects *recent() const { return m_recent; }
    CategoryGroup *categories() const { return m_categories; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followProjects();
    void followBusy();
    void chooseFolders(std::optional<ShootingType> preset);
    void castShadow(QWidget *widget, const CastShadow &shadow);

    MainView &m_view;
    Desk &m_desk;
    QVBoxLayout *m_column;
    HomeHeader *m_header;
    HomeImportTile *m_importTile;
    PublishStudioCard *m_studioCard;
    HomeQuickPresets *m_presets;
    QueueProgress *m_strip;
    ContinueCard *m_continue;
    RecentProjects *m_recent;
    CategoryGroup *m_categories;
    QList<QPair<QWidget *, const CastShadow *>> m_shadows;
};
