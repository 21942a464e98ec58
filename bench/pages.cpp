// Times the window's pages on a large project library: N projects (default 500) are stored through the
// real project library in a temporary data root, then
//
//     pages [--projects N] [--job JOB.json]
//
// prints one line per figure, "<name>\t<ms> ms": "desk" (the workspace controller made, which reads the
// project list), "library" (the library page of every project built, shown and painted), "republish"
// (one project's summary moved to the front of the list and the page painted again); each page adds its
// own lines. With --job, a scanned job document (as `make-bench-job --shoot` writes one) is stored in
// the temporary data root too and opened on the review page: "review" (the project opened, its review
// page shown and painted; with "review read", "review apply" and "review page", its parts), "review full
// repaint" (the whole window, nothing changed), "review edit" (one photo kept through the window's shared
// action until what the page asked to repaint is painted), "review keep marked" (the key p on a marked
// photo, likewise), "coverage" (the moment coverage bar brought up to date after one keep, its
// coverage computed again), "coverage menu" (its moment check menu opened and painted), "sidebar" (the
// sidebar brought up to date after one keep, every facet section open, with "sidebar facets", the facet
// counts' share of it) and "facet click" (a click on a format row until the sidebar and the active-filter
// chips are current, with "facet click facets", the counts' share), "delivery_sheet" (the delivery sheet over
// the kept photos built, shown and painted) and "delivery_scope" (a status press in it until its counts are
// repainted), medians of several runs. Last the publishing studio, on settings of its own in the temporary
// folder: "studio" (its sheet made with a new model, shown and painted) and "slider_drag" (a line
// "slider_drag\t<n> renders": how many previews were drawn while the quality slider was dragged in 60 steps
// over 2 s, with the live preview's wait and thread as in use). Runs offscreen unless QT_QPA_PLATFORM names a
// platform; run it on one core (`taskset -c 0`) for figures that compare.

#include "pages/Pages.h"
#include "CommandLine.h"
#include "JobBench.h"
#include "StepTiming.h"
#include "WindowBench.h"
#include "gallery/GalleryGrid.h"
#include "gallery/SelectionBar.h"
#include "library/ProjectLibrary.h"
#include "model/WeddingJob.h"
#include "pages/CollapsibleSection.h"
#include "pages/CoverageBar.h"
#include "pages/FacetList.h"
#include "pages/FacetNavigation.h"
#include "pages/ImportReview.h"
#include "pages/QuantityControls.h"
#include "pages/ReviewPage.h"
#include "pages/ReviewSidebar.h"
#include "pages/RuleField.h"
#include "pages/RuleForm.h"
#include "pages/SetupPage.h"
#include "publish/PublishEngine.h"
#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishSettingsPanel.h"
#include "publish/ui/PublishStudioSheet.h"
#include "publish/ui/SliderRow.h"
#include "sheets/DeliveryExportSheet.h"
#include "sheets/ExportScopeControls.h"
#include "shell/ActionButton.h"
#include "shell/FolderOpenDelegate.h"
#include "shell/GalleryFilterChips.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// A library of `count` projects in every state a row can show: finished, partly scanned, failed, with a
// suggested type, untouched; of all shooting types.
QList<WeddingJob> projects(int count)
{
    QList<WeddingJob> jobs;
    for (int i = 0; i < count; ++i) {
        WeddingJob job;
        job.root = QUrl::fromLocalFile(QStringLiteral("/photos/client-%1/").arg(i, 4, 10, QLatin1Char('0')));
        job.folderImport = true;
        job.shootingType = ShootingType(i % 11);
        job.finished = i % 4 == 0;
        if (i % 5 == 1)
            job.queueFailure = QStringLiteral("源文件夹无法读取：/photos/client-%1").arg(i);
        if (i % 7 == 2)
            job.typeSuggestion
                = TypeSuggestion { job.shootingType.value(), QStringLiteral("文件夹名含“婚礼”") };
        jobs.append(job);
    }
    return jobs;
}

double middle(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <class Step> double median(int runs, Step step)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(onceMs([&] { step(i); }));
    return middle(times);
}

// The rules form at the setup page's width: "ruleform" is a switch of the shooting type applied and laid
// out, "keystroke" one edit of the quantity field through the controller; medians of 200.
void ruleForm(Desk &desk)
{
    RuleForm form(desk, false, true);
    form.setFixedWidth(586);
    form.show();
    QCoreApplication::processEvents();
    const QList<ShootingType> &types = allCases<ShootingType>();
    report("ruleform", median(200, [&](int i) {
        desk.setSelectedType(types[(i + 1) % types.size()]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form.layout()->activate();
    }));
    RuleField *field = form.quantityControls()->quantityField();
    field->setFocus();
    report("keystroke", median(200, [&](int i) {
        field->selectAll();
        field->insert(QString::number(100 + i));
    }));
    if (desk.rules().count != 299)
        std::fputs("pages: the quantity edits did not reach the controller\n", stderr);
}

// The import of a parent folder split into `count` subfolders and its loose photos, as its sheet shows it.
ImportPreview splitPreview(int count)
{
    ImportPreview preview;
    preview.urls = { QUrl::fromLocalFile(QStringLiteral("/photos/2024 婚礼季/")) };
    preview.splitParent = true;
    preview.canSplit = true;
    for (int i = 0; i <= count; ++i) {
        WeddingJob job;
        job.root = QUrl::fromLocalFile(
            QStringLiteral("/photos/2024 婚礼季/client-%1/").arg(i, 4, 10, QLatin1Char('0')));
        job.folderImport = true;
        job.shootingType = ShootingType(i % 11);
        for (int photo = 0; photo < 40 + i % 900; ++photo)
            job.inputs.append(InputPhoto { .path = QStringLiteral("IMG_%1.JPG").arg(photo) });
        if (i == count) {
            job.root = preview.urls.front();
            job.recursive = false;
            job.projectTitle = QStringLiteral("待分配 · 2024 婚礼季");
        }
        preview.prepared.projects.append(job);
        preview.prepared.ids.append(job.id);
        preview.items.append(ProjectSummary::of(job));
    }
    return preview;
}

// An unscanned folder project of `count` listed photos.
WeddingJob largeDraft(int count)
{
    WeddingJob job;
    job.root = QUrl::fromLocalFile(QStringLiteral("/photos/2024-05-18 王先生与李女士婚礼/"));
    job.folderImport = true;
    job.recursive = true;
    job.shootingType = ShootingType::wedding;
    job.typeSuggestion = TypeSuggestion { ShootingType::wedding, QStringLiteral("文件夹名包含“婚礼”。") };
    for (int i = 1; i <= count; ++i)
        job.inputs.append(InputPhoto { .path = QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')),
            .size = 24000000,
            .modified = 700000000.0 + i });
    return job;
}

// The import sheet of 300 subfolders and the setup page of a project of 5,000 photos, each built, shown
// at its size and painted once.
void importAndSetup(MainView &view)
{
    const ImportPreview preview = splitPreview(300);
    // By the time a sheet opens the window has drawn Chinese text: the faces are loaded.
    QLabel(QStringLiteral("确认导入项目 · 拍摄类型 1234 张"), &view).grab();
    std::unique_ptr<ImportReview> sheet;
    report("import_sheet", onceMs([&] {
        sheet = std::make_unique<ImportReview>(view, preview);
        sheet->show();
        sheet->repaint();
    }));
    sheet.reset();

    const WeddingJob draft = largeDraft(5000);
    ProjectLibrary::importProjects({ draft });
    view.desk().refreshProjects();
    view.desk().navigate(DeskRoute::projectPage(draft.id));
    QCoreApplication::processEvents();
    std::unique_ptr<SetupPage> page;
    report("setup", onceMs([&] {
        page = std::make_unique<SetupPage>(view, [](const QUrl &) {});
        page->resize(Workbench::defaultWidth, Workbench::defaultHeight);
        page->show();
        page->repaint();
    }));
}

// The review sidebar with every facet section open. "sidebar": after a keep (or an exclude) of one photo,
// the facet counts of the changed job computed afresh and the sidebar's refresh over them; "facet click": a
// click on the first format row (setting, then clearing, the format) until the facet counts, the sidebar and
// the chips are current. Medians of 21, each with the counts' share.
void sidebar(MainView &view, const QList<QString> &readable)
{
    Desk &desk = view.desk();
    ReviewSidebar *sidebar = view.findChild<ReviewSidebar *>();
    FacetNavigation *navigation = sidebar->facetNavigation();
    for (CollapsibleSection *section : navigation->sections())
        section->setExpanded(true);
    QCoreApplication::processEvents();

    // Each run's total and the counts' share of it; medians of both.
    QList<double> totals;
    QList<double> counts;
    const auto reportMedians = [&](const char *name, const char *share) {
        std::sort(totals.begin(), totals.end());
        std::sort(counts.begin(), counts.end());
        report(name, totals[totals.size() / 2]);
        report(share, counts[counts.size() / 2]);
        totals.clear();
        counts.clear();
    };

    for (int i = 0; i < 21; ++i) {
        // The keep itself is outside the time; the page would follow it on the next turn. The window reads
        // the counts of the changed job already while the keep runs, so they are timed afresh here.
        view.change(
            { readable.value(i % readable.size()) }, i % 2 ? ManualChoice::exclude : ManualChoice::keep);
        const double facets = onceMs([&] { desk.galleryResults(desk.galleryKey(), desk.statusIDs(), true); });
        totals.append(facets + onceMs([&] { sidebar->refresh(); }));
        counts.append(facets);
        QCoreApplication::processEvents();
    }
    reportMedians("sidebar", "sidebar facets");

    FacetRow *format = navigation->formats()->rows().value(0);
    if (!format) {
        std::fputs("pages: the sidebar lists no format\n", stderr);
        return;
    }
    for (int i = 0; i < 21; ++i) {
        double facets = 0;
        totals.append(onceMs([&] {
            format->click();
            facets = onceMs([&] { desk.facets(); });
            QCoreApplication::processEvents();
            galleryFilterChips(desk);
        }));
        counts.append(facets);
    }
    reportMedians("facet click", "facet click facets");
    if (desk.galleryQueries == 0)
        std::fputs("pages: the sidebar never asked for the facet counts\n", stderr);
}

// The delivery sheet over the open job's kept photos, as the window opens it from the review page:
// "delivery_sheet" built, shown and painted (median of 11); "delivery_scope" a press of the next status
// button, from every status through kept, excluded and review, until the sheet has brought its counts up
// to date on the next turn and painted them again (median of 21).
void deliverySheet(MainView &view)
{
    Desk &desk = view.desk();
    DeliveryExportRequest request;
    request.scope.status = GalleryStatus::keep;
    const auto make = [&] {
        return std::make_unique<DeliveryExportSheet>(
            desk, request, XMPLabelPreset::bridgeCN, [] {}, [](const DeliveryChoices &) {},
            [](QWidget &, const PhotoComparison &) {});
    };
    QList<double> built;
    for (int i = 0; i < 11; ++i) {
        std::unique_ptr<DeliveryExportSheet> sheet;
        built.append(onceMs([&] {
            sheet = make();
            sheet->show();
            QCoreApplication::sendPostedEvents();
            sheet->repaint();
        }));
    }
    report("delivery_sheet", middle(built));

    const std::unique_ptr<DeliveryExportSheet> sheet = make();
    sheet->show();
    QCoreApplication::processEvents();
    const QList<ActionButton *> &statuses = sheet->scopeControls()->statusButtons();
    QSet<QString> counts;
    report("delivery_scope", median(21, [&](int i) {
        statuses[(i + 1) % statuses.size()]->click();
        QCoreApplication::processEvents();
        sheet->repaint();
        counts.insert(sheet->countLine()->text());
    }));
    if (counts.size() < 2)
        std::fputs("pages: the status presses did not change the delivery counts\n", stderr);
}

// The review page of the stored job: opened from the home page, shown and painted: "review" the whole
// opening (median of 5), "review page" the page built and painted once the job is applied, on the first
// opening in the process, "review read" the job read from the library and "review apply" `Desk.load` with
// relations on a controller of its own (medians of 5). Then "review full repaint", the whole window painted
// with nothing changed (median of 21); "review edit", a keep, alternating with an exclude, of one readable
// photo after another through the shared action until the page that follows it on the next turn has painted
// what it asked to repaint (median of 21); "review keep marked", a photo marked (untimed) and then the key p
// on it until painted, the kept photo leaving the marks and the selection bar hiding (median of 21).
void review(MainView &view, const WeddingJob &job)
{
    Desk &desk = view.desk();
    // A photographer culling has seen the first-use guides; an open guide would take the grid's keys.
    view.setSawHomeGuide(true);
    view.setSawProjectGuide(true);
    view.setGuidePage(std::nullopt);
    const auto paint = [&] {
        QCoreApplication::processEvents();
        view.repaint();
    };
    QElapsedTimer clock;
    std::optional<qint64> applied;
    const QMetaObject::Connection stamp = QObject::connect(&desk, &Desk::jobChanged, [&] {
        if (!applied)
            applied = clock.nsecsElapsed();
    });
    QList<double> opened;
    std::optional<double> firstPage;
    for (int run = 0; run < 5; ++run) {
        desk.navigate(DeskRoute::home());
        paint();
        applied.reset();
        clock.start();
        desk.navigate(DeskRoute::projectPage(job.id));
        paint();
        const qint64 end = clock.nsecsElapsed();
        opened.append(double(end) / 1e6);
        if (!firstPage && applied)
            firstPage = double(end - *applied) / 1e6;
    }
    QObject::disconnect(stamp);
    report("review", middle(opened));
    if (firstPage)
        report("review page", *firstPage);
    QList<double> read;
    QList<double> apply;
    for (int run = 0; run < 5; ++run) {
        WeddingJob stored;
        read.append(onceMs([&] { stored = ProjectLibrary::activate(job.id); }));
        Desk other;
        apply.append(onceMs([&] { other.load(stored, true); }));
    }
    report("review read", middle(read));
    report("review apply", middle(apply));
    if (view.workArea().page()->objectName() != QLatin1String("page-review")) {
        std::fputs("pages: the job did not open on the review page\n", stderr);
        return;
    }

    report("review full repaint", median(21, [&](int) { view.repaint(); }));
    QList<QString> readable;
    for (const Photo &photo : job.photos) {
        if (!photo.error)
            readable.append(photo.path);
    }
    report("review edit", median(21, [&](int i) {
        view.change(
            { readable.value(i % readable.size()) }, i % 2 ? ManualChoice::exclude : ManualChoice::keep);
        paintPending();
    }));

    QWindow *window = view.window()->windowHandle();
    const auto pressP = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
        QCoreApplication::sendEvent(window, &release);
    };
    // The keys reach the grid as after a click on it, not a text field.
    auto *grid = view.findChild<GalleryGrid *>();
    grid->setFocus();
    QList<double> keptMarked;
    bool barHid = true;
    for (int i = 0; i < 21; ++i) {
        // A photo the grid shows, marked and painted outside the time.
        const QList<QString> shown = grid->gallery().ids;
        view.setMarked({ shown.value((3 * i) % std::max<qsizetype>(1, shown.size())) });
        paintPending();
        keptMarked.append(onceMs([&] {
            pressP();
            paintPending();
        }));
        barHid = barHid && view.marked().isEmpty() && !view.findChild<SelectionBar *>()->isVisible();
    }
    report("review keep marked", middle(keptMarked));
    if (!barHid)
        std::fputs("pages: the key p left the photo marked or the selection bar shown\n", stderr);

    // The moment coverage bar brought up to date after one keep (the coverage memos, which the keep
    // dropped, computed again), then its moment check menu opened with its rows and painted.
    CoverageBar *bar = qobject_cast<ReviewPage *>(view.workArea().page())->coverageBar();
    if (!bar->shown()) {
        std::fputs("pages: the job shows no moment coverage bar\n", stderr);
        return;
    }
    QList<double> refreshed;
    for (int i = 0; i < 21; ++i) {
        view.change({ readable.value((i + 7) % readable.size()) },
            i % 2 ? ManualChoice::exclude : ManualChoice::keep);
        refreshed.append(onceMs([&] { bar->refresh(); }));
        paint();
    }
    report("coverage", middle(refreshed));
    Menu &checks = bar->checkMenu()->rowsMenu();
    QList<double> shown;
    for (int i = 0; i < 21; ++i) {
        shown.append(onceMs([&] {
            bar->checkMenu()->popUp();
            QCoreApplication::processEvents();
            checks.repaint();
        }));
        checks.close();
        QCoreApplication::processEvents();
    }
    report("coverage menu", middle(shown));
    sidebar(view, readable);
    deliverySheet(view);
    desk.flushPendingSave();
}

// The publishing studio: opened and painted once, then its quality slider dragged over a 12-megapixel
// picture in 60 steps spread over 2 s, counting the previews drawn meanwhile and up to 0.5 s after.
void studio(MainView &view, const QDir &scratch)
{
    std::atomic_int renders { 0 };
    PublishPipeline::RunServices engine;
    engine.render = [&renders](const QImage &picture, const PublishSpec &spec,
                        const PublishSettings &settings, const QList<PublishFaceBox> &faces) {
        ++renders;
        return PublishEngine::render(picture, spec, settings, faces);
    };
    std::unique_ptr<PublishStudioSheet> sheet;
    report("studio", onceMs([&] {
        sheet = std::make_unique<PublishStudioSheet>(view, engine, [](const QUrl &) {});
        sheet->show();
        QCoreApplication::processEvents();
        sheet->repaint();
    }));

    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(QColor(190, 170, 150));
    QPainter(&picture).fillRect(QRect(1200, 800, 1600, 1400), QColor(60, 80, 120));
    const QString path = scratch.filePath(QStringLiteral("drag.jpg"));
    picture.save(path, "JPEG", 90);
    PublishStudioModel &model = sheet->model();
    model.addSources({ { path, {} } });
    const auto pump = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    };
    QElapsedTimer waited;
    waited.start();
    while (model.previewImage().isNull() && waited.elapsed() < 10000)
        pump(5);
    pump(300);
    const int before = renders;
    QSlider *slider = sheet->settingsPanel()->qualityRow()->slider();
    slider->setValue(0);
    QElapsedTimer drag;
    drag.start();
    for (int step = 1; step <= 60; ++step) {
        pump(int(step * 2000 / 60 - drag.elapsed()));
        slider->setValue(step * SliderRow::steps / 60);
    }
    pump(500);
    std::printf("slider_drag\t%d renders\n", int(renders - before));
    if (model.settings().quality != 1.0)
        std::fputs("pages: the slider did not reach the studio's settings\n", stderr);
}

} // namespace

int main(int argc, char **argv)
{
    WindowBenchApplication application(argc, argv);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("pages [--projects N] [--job JOB.json]"),
        .options = { QStringLiteral("--projects"), QStringLiteral("--job") },
        .maximum = 0 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    const std::optional<int> projectCount = read
        ? CommandLine::number(read->value(QStringLiteral("--projects"), QStringLiteral("500")), 1)
        : std::nullopt;
    if (!projectCount)
        return CommandLine::usageError(grammar);
    const int count = *projectCount;
    std::optional<WeddingJob> job;
    if (read->given(QStringLiteral("--job"))) {
        job = readBenchJob(read->value(QStringLiteral("--job")));
        if (!job)
            return 1;
    }

    QTemporaryDir data;
    qputenv("LUMARETH_WORKSPACE", data.filePath(QStringLiteral("data")).toUtf8());
    // The studio stores its settings: in the temporary folder, never the user's.
    qputenv("XDG_CONFIG_HOME", data.filePath(QStringLiteral("config")).toUtf8());
    ProjectLibrary::importProjects(projects(count));
    if (job) {
        job->finished = true;
        ProjectLibrary::importProjects({ *job });
    }

    FolderOpenDelegate folders;
    std::unique_ptr<MainView> view;
    report("desk", onceMs([&] { view = std::make_unique<MainView>(folders); }));
    // The window opens on the home page: it is made when the pages are installed, then laid out and
    // painted once the window shows.
    report("home", onceMs([&] {
        installPages(*view, [](const QUrl &) {});
        view->resize(Workbench::defaultWidth, Workbench::defaultHeight);
        view->show();
        QCoreApplication::processEvents();
        view->repaint();
    }));
    Desk &desk = view->desk();

    // Built and laid out (posted layout requests), then painted.
    const auto paint = [&] {
        QCoreApplication::sendPostedEvents();
        view->repaint();
    };
    report("library", onceMs([&] {
        desk.navigate(DeskRoute::library());
        paint();
    }));
    // The middle project, as an edit of it would summarise it again.
    WeddingJob republished = projects(count).value(count / 2);
    republished.id = desk.projects().value(count / 2).id;
    report("republish", onceMs([&] {
        desk.updateProjectSummary(republished);
        paint();
    }));
    ruleForm(desk);
    importAndSetup(*view);
    if (job)
        review(*view, *job);
    desk.navigate(DeskRoute::home());
    QCoreApplication::processEvents();
    studio(*view, QDir(data.path()));
    return 0;
}
