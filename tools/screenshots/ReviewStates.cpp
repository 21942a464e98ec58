#include "PageStates.h"
#include "WeddingDay.h"

#include "model/WeddingMomentVocabulary.h"
#include "pages/CollapsibleSection.h"
#include "pages/CoverageBar.h"
#include "pages/FacetNavigation.h"
#include "pages/ReviewHeader.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/MenuButton.h"
#include "shell/WorkArea.h"
#include "workspace/Desk.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

Rules quantity(QuantityMode mode, int count)
{
    Rules rules;
    rules.quantity = mode;
    rules.count = count;
    return rules;
}

Delivery::Attempt attempt(ScreenStage &stage, int failures, int warnings)
{
    Delivery::Attempt attempt;
    attempt.location
        = QUrl::fromLocalFile(stage.sourceFolder(QStringLiteral("交付/照片交付-20240922-101500"), 0));
    for (int i = 0; i < failures; ++i)
        attempt.failures[QStringLiteral("A机/IMG_%1.CR3").arg(i + 1, 4, 10, QLatin1Char('0'))]
            = QStringLiteral("原片已移动或删除");
    for (int i = 0; i < warnings; ++i)
        attempt.warnings[QStringLiteral("B机/IMG_%1.CR3").arg(i + 4, 4, 10, QLatin1Char('0'))]
            = QStringLiteral("无法写入颜色标记");
    return attempt;
}

// The day delivered once: the delivery ends at once with `record`.
void delivered(ScreenStage &stage, const WeddingJob &job, const Delivery::Attempt &record)
{
    stage.finishedDelivery = record;
    openReview(stage, job);
    stage.desk().exportTo(QUrl::fromLocalFile(stage.sourceFolder(QStringLiteral("交付"), 0)), false,
        std::nullopt, OriginalFormat {}, false, false, XMPLabelPreset::bridgeCN, 0, false);
    ScreenStage::waitUntil([&] { return !stage.desk().busy() && stage.desk().result(); });
    ScreenStage::waitUntil([&] { return stage.view().workArea().page()->objectName() == u"page-review"; });
}

// The day's moments as the tags confirm them, block after block of frames in the order of the day:
// getting ready, the pick-up, the tea, the rings, the ceremony, the banquet, the toasts. With the first
// frames kept, the later moments keep nothing.
void tagMoments(WeddingJob &job)
{
    const QList<WeddingMoment> day { WeddingMoment::preparation, WeddingMoment::pickup, WeddingMoment::tea,
        WeddingMoment::rings, WeddingMoment::ceremony, WeddingMoment::banquet, WeddingMoment::toast };
    for (qsizetype i = 0; i < job.photos.size(); ++i)
        job.photos[i].topics = QList<Topic> { momentTopic(day[i * day.size() / job.photos.size()]) };
}

// Two line-ups of three guests of which nothing is kept, the first frames "IMG_0701" and "IMG_0901".
void unkeptLineUps(WeddingJob &job)
{
    for (const int first : { 700, 900 }) {
        PhotoGroup group;
        for (int i = first; i < first + 3; ++i) {
            job.photos[i].faces = { Face { .x = 0.2, .y = 0.4, .w = 0.08, .h = 0.1 },
                Face { .x = 0.45, .y = 0.42, .w = 0.08, .h = 0.1 },
                Face { .x = 0.7, .y = 0.4, .w = 0.08, .h = 0.1 } };
            group.photos.append(job.photos[i].path);
        }
        job.groups.append(group);
    }
}

// A wedding day whose moments are tagged, with minimums for the fireworks and the send-off that no frame
// covers, the send-off section short by as many, and two line-ups of which nothing is kept.
WeddingJob coveredDay(ScreenStage &stage)
{
    Rules rules;
    rules.momentMinimums
        = std::map<WeddingMoment, int> { { WeddingMoment::fireworks, 3 }, { WeddingMoment::sendOff, 2 } };
    rules.sectionMinimums = std::map<WeddingSection, int> { { WeddingSection::sendOff, 2 } };
    WeddingJob job = weddingDay(stage, { .rules = rules });
    tagMoments(job);
    unkeptLineUps(job);
    return job;
}

CoverageBar *coverageBar(ScreenStage &stage)
{
    return qobject_cast<ReviewPage *>(stage.view().workArea().page())->coverageBar();
}

// A state of the covered day with one menu of the bar open.
ScreenState coverageMenu(const QString &name, MenuButton *(CoverageBar::*menu)() const)
{
    return { .name = name,
        .enter = [](ScreenStage &stage) { openReview(stage, coveredDay(stage)); },
        .open = [menu](ScreenStage &stage) { (coverageBar(stage)->*menu)()->popUp(); } };
}

// The day's photos made to differ in what the sidebar's facets count: every fourth a RAW + JPEG pair,
// frames turned upright, square and wide, black-and-white ones, technical issues in the proposals and the
// topics of the day.
WeddingJob withFacets(WeddingJob job)
{
    const QList<Topic> topics { Topic::preparation, Topic::ceremony, Topic::couple, Topic::group,
        Topic::weddingDetails, Topic::venue };
    std::map<QString, QList<Topic>> tagged;
    const QList<TechnicalIssue> issues { TechnicalIssue::eyes, TechnicalIssue::focus,
        TechnicalIssue::exposure };
    for (qsizetype i = 0; i < job.photos.size(); ++i) {
        Photo &photo = job.photos[i];
        if (i % 4 == 1)
            photo.rawCompanion = OriginalFile {
                QString(photo.path).replace(QStringLiteral(".CR3"), QStringLiteral(".JPG"))
            };
        if (i % 5 == 2)
            std::swap(photo.width, photo.height);
        if (i % 13 == 3)
            photo.width = photo.height;
        if (i % 17 == 4)
            photo.width = 2 * photo.height;
        photo.monochrome = i % 9 == 5;
        if (i % 6 != 0)
            tagged[photo.path] = { topics[(i / 2) % topics.size()] };
        if (i % 11 == 7)
            (*job.plan)[photo.path].technicalIssues = QList<TechnicalIssue> { issues[i % issues.size()] };
    }
    job.manualTopics = tagged;
    return job;
}

FacetNavigation &facetNavigation(ScreenStage &stage)
{
    return *stage.view().findChild<FacetNavigation *>();
}

// Every section of the sidebar opened, once the page has followed the workspace.
void openEverySection(ScreenStage &stage)
{
    ScreenStage::waitUntil([&] { return !stage.view().findChildren<FacetNavigation *>().isEmpty(); });
    QCoreApplication::processEvents();
    for (CollapsibleSection *section : facetNavigation(stage).sections())
        section->setExpanded(true);
}

// The sidebar's facet column scrolled to its end.
void scrollFacetsToEnd(ScreenStage &stage)
{
    QScrollArea *scroller = nullptr;
    for (QWidget *parent = &facetNavigation(stage); parent && !scroller; parent = parent->parentWidget())
        scroller = qobject_cast<QScrollArea *>(parent);
    QCoreApplication::processEvents();
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
}

// A portrait client in two looks, the faces grouped into people.
WeddingJob portraitClient(ScreenStage &stage, const WeddingDay &day, const QStringList &people)
{
    WeddingJob job = withFacets(weddingDay(stage, day));
    job.shootingType = ShootingType::portrait;
    job.lookFolders = QList<QString> { day.firstCamera, day.secondCamera };
    QList<PeopleGroup> groups;
    for (qsizetype g = 0; g < people.size(); ++g) {
        PeopleGroup group { .name = people[g] };
        for (qsizetype i = g; i < job.photos.size(); i += people.size() + 1)
            group.photos.append(job.photos[i].path);
        groups.append(group);
    }
    job.peopleGroups = groups;
    return job;
}

// The sidebar's whole facet column at the sidebar's width on its panel, every section open, for the
// workspace as `enter` leaves it.
QWidget *facetColumn(ScreenStage &stage, const std::function<void(ScreenStage &stage)> &enter)
{
    enter(stage);
    QCoreApplication::processEvents();
    auto *panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette ground = panel->palette();
    ground.setColor(QPalette::Window, Colors::panel());
    panel->setPalette(ground);
    panel->setFixedWidth(ReviewSidebar::fixedWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(13, 13, 13, 13);
    auto *navigation = new FacetNavigation(stage.desk());
    for (CollapsibleSection *section : navigation->sections())
        section->setExpanded(true);
    column->addWidget(navigation);
    return panel;
}

void activeFilters(ScreenStage &stage)
{
    openReview(stage, withFacets(weddingDay(stage, {})));
    stage.desk().setFilter(GalleryStatus::all);
    stage.desk().setFileFormatFilter(QStringLiteral("CR3"));
    stage.desk().setFrameDirection(FrameDirection::landscape);
    stage.desk().setTopic(Topic::couple);
}

void filtersAtZero(ScreenStage &stage)
{
    openReview(stage, withFacets(weddingDay(stage, {})));
    stage.desk().setIssueFilter(TechnicalIssue::misfire);
    stage.desk().setFileFormatFilter(QStringLiteral("NEF"));
    stage.desk().setFrameRatio(FrameRatio::sixteenNine);
    stage.desk().setImageColor(PhotoColor::monochrome);
    stage.desk().setTopic(Topic::tea);
}

void portrait(ScreenStage &stage)
{
    const WeddingJob job = portraitClient(stage,
        { .firstCamera = QStringLiteral("造型一"), .secondCamera = QStringLiteral("造型二") },
        { QStringLiteral("新娘"), QStringLiteral("新郎"), QStringLiteral("伴娘") });
    openReview(stage, job);
    stage.desk().setFilter(GalleryStatus::all);
    stage.desk().setPersonFilter(job.peopleGroups->at(1).id);
}

void longNames(ScreenStage &stage)
{
    const WeddingJob job = portraitClient(stage,
        { .photos = 2400,
            .kept = 2000,
            .firstCamera = QStringLiteral("2024 秋季外景/造型一 · 白色主纱与头纱（海边日落与草坪）"),
            .secondCamera = QStringLiteral("2024 秋季外景/造型二 · 中式秀禾服（礼堂内景）") },
        { QStringLiteral("新娘 · 张伟的表妹与她的两位大学室友"), QStringLiteral("新郎") });
    openReview(stage, job);
    stage.desk().setFilter(GalleryStatus::all);
    stage.desk().setLookFilter(job.lookFolders->at(0));
}

// The page in one of these states, every section open, the column at its top or scrolled to its end.
ScreenState pageState(const QString &name, void (*enter)(ScreenStage &stage), bool end)
{
    return { name, [enter, end](ScreenStage &stage) {
                enter(stage);
                openEverySection(stage);
                if (end)
                    scrollFacetsToEnd(stage);
            } };
}

ScreenState columnState(const QString &name, void (*enter)(ScreenStage &stage))
{
    return { name, nullptr, [enter](ScreenStage &stage) { return facetColumn(stage, enter); } };
}

} // namespace

QList<ScreenState> reviewStates()
{
    return {
        { QStringLiteral("review-plain"),
            [](ScreenStage &stage) { openReview(stage, weddingDay(stage, {})); } },
        // Every item of the header: unreadable files, a target short of photos, the last rescreen's
        // changes, a note, and a delivery that left failures and marking notes.
        { QStringLiteral("review-header-all"),
            [](ScreenStage &stage) {
                WeddingJob job
                    = weddingDay(stage, { .unreadable = 3, .rules = quantity(QuantityMode::target, 600) });
                job.rules.note = QStringLiteral("仪式全程多留\n合影每组至少 2 张");
                job.rescreenChanges = QList<SelectionChange>(12);
                delivered(stage, job, attempt(stage, 3, 2));
            } },
        // The notices that only tell: above the cap in gold, and a delivery with marking notes.
        { QStringLiteral("review-header-notes"),
            [](ScreenStage &stage) {
                const WeddingJob job
                    = weddingDay(stage, { .kept = 612, .rules = quantity(QuantityMode::cap, 600) });
                delivered(stage, job, attempt(stage, 0, 2));
            } },
        // A project delivered before: the reveal of its folder, and a target exceeded.
        { QStringLiteral("review-last-delivery"),
            [](ScreenStage &stage) {
                WeddingJob job
                    = weddingDay(stage, { .kept = 612, .rules = quantity(QuantityMode::target, 600) });
                job.lastDelivery = QUrl::fromLocalFile(
                    stage.sourceFolder(QStringLiteral("交付/照片交付-20240922-101500"), 0));
                openReview(stage, job);
            } },
        // The moment coverage bar with every item: the check, the line-ups nothing was kept of, the
        // timeline, the fill menu, what is missing, the photos to review and the hint.
        { QStringLiteral("review-coverage"),
            [](ScreenStage &stage) { openReview(stage, coveredDay(stage)); } },
        coverageMenu(QStringLiteral("review-coverage-check-menu"), &CoverageBar::checkMenu),
        coverageMenu(QStringLiteral("review-coverage-groups-menu"), &CoverageBar::groupsMenu),
        coverageMenu(QStringLiteral("review-coverage-fill-menu"), &CoverageBar::fillMenu),
        // A moment's photos shown: the gallery narrowed to them, the way back at the trailing edge.
        { QStringLiteral("review-coverage-filtered"),
            [](ScreenStage &stage) {
                openReview(stage, coveredDay(stage));
                stage.desk().clearGalleryFilters();
                stage.desk().setFilter(GalleryStatus::all);
                const QList<QString> tea = stage.desk().moments().value(2).photos;
                stage.desk().setCoverageIDs(QSet<QString>(tea.cbegin(), tea.cend()));
            } },
        // Every moment and section short: the missing texts run past the window's edge and end elided.
        { QStringLiteral("review-coverage-overflow"),
            [](ScreenStage &stage) {
                Rules rules;
                rules.momentMinimums.emplace();
                for (WeddingMoment moment : allCases<WeddingMoment>())
                    (*rules.momentMinimums)[moment] = 40;
                rules.sectionMinimums.emplace();
                for (WeddingSection section : allCases<WeddingSection>())
                    (*rules.sectionMinimums)[section] = 120;
                WeddingJob job = weddingDay(stage, { .rules = rules });
                tagMoments(job);
                openReview(stage, job);
            } },
        // The note menu open: recognised requirements, preferred subjects found or not, and remarks kept
        // as written ("&" included).
        { .name = QStringLiteral("review-note-menu"),
            .enter =
                [](ScreenStage &stage) {
                    WeddingJob job = coveredDay(stage);
                    job.rules.note = QStringLiteral("交付 600 张\n女性人物多留\n场地全景多留\n父母 & "
                                                    "长辈合影请单独挑出\n父母 & 长辈合影请单独挑出");
                    for (int i = 0; i < 40; ++i)
                        job.photos[i * 20].topics->append(Topic::women);
                    openReview(stage, job);
                },
            .open =
                [](ScreenStage &stage) {
                    auto *page = qobject_cast<ReviewPage *>(stage.view().workArea().page());
                    page->header()->noteMenuPlace()->findChild<MenuButton *>()->popUp();
                } },
        // The bursts, two frames selected: "锁定对比" under the facets.
        { QStringLiteral("review-burst"),
            [](ScreenStage &stage) {
                openReview(stage, weddingDay(stage, {}));
                stage.desk().clearGalleryFilters();
                stage.desk().setFilter(GalleryStatus::burst);
                const QList<QString> ids = stage.desk().galleryIDs();
                stage.view().setMarked({ ids.value(0), ids.value(1) });
            } },
        // The sidebar's facets, every section open: a format, a direction and a topic in force.
        pageState(QStringLiteral("review-facets"), activeFilters, false),
        pageState(QStringLiteral("review-facets-end"), activeFilters, true),
        columnState(QStringLiteral("review-facet-column"), activeFilters),
        // Filters in force that no photo of the scope carries: each listed, active, at 0.
        pageState(QStringLiteral("review-facets-zero"), filtersAtZero, false),
        columnState(QStringLiteral("review-facet-column-zero"), filtersAtZero),
        // A portrait client in two looks with three people, one of them chosen.
        pageState(QStringLiteral("review-portrait"), portrait, true),
        columnState(QStringLiteral("review-facet-column-portrait"), portrait),
        // Long look folder and person names and counts in the thousands: the rows stay within the sidebar.
        pageState(QStringLiteral("review-long-names"), longNames, true),
        columnState(QStringLiteral("review-facet-column-long-names"), longNames),
    };
}
