/*
 * Drives the panel that collects pictures for a publish run, with synthetic clicks, keys and drag
 * events, and checks both what the widgets show and what the model holds. Each test gets a fresh
 * model and builds the panel on its first `panel()` call, so a test can fill the model before or
 * after the panel exists. Tests about projects copy a job from one real scan shared by the whole
 * program, edit the copy and open it in the window. Drop and chooser tests work on tiny
 * placeholder files in a scratch folder. Layout changes need `settle()` before visibility or row
 * rectangles are read.
 */
#include "AccessibilityCheck.h"
#include "PageFixture.h"
#include "ScopedEnv.h"
#include "ScriptedFolderPanel.h"
#include "TinyDng.h"

#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishChoosers.h"
#include "publish/ui/PublishDropZone.h"
#include "publish/ui/PublishSourceDelegate.h"
#include "publish/ui/PublishSourceList.h"
#include "publish/ui/PublishSourcePanel.h"
#include "publish/ui/PublishSourceRows.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/Menu.h"
#include "shell/MenuButton.h"
#include "workspace/Desk.h"
#include "workspace/StandardScan.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace {

// Throws instead of using a gtest assertion, because the helpers below return values and one runs
// inside a static initializer, where `ASSERT_*` can't be used.
void check(bool ok, const QString &what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// The target's folders are created first, since `QFile::copy` doesn't make them. It also refuses
// to overwrite, so each path can be copied to only once.
void copyFixture(const QString &fixture, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    check(QFile::copy(QStringLiteral(SV_FIXTURES_DIR "/") + fixture, path), QStringLiteral("no ") + fixture);
}

// Replaces an existing file, so writing the same path twice is harmless. A short write counts as a
// failure, like a file that doesn't open.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
        QStringLiteral("can't write ") + path);
}

// Draws a flat background with a square of the opposite hue, so two calls with different hues give
// clearly different pictures. The modulo keeps the second hue in range: 200 becomes 380, then 20.
QImage scene(int hue)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 160, 200));
    QPainter painter(&image);
    painter.fillRect(QRect(200, 120, 240, 240), QColor::fromHsv((hue + 180) % 360, 200, 90));
    return image;
}

// Two small projects scanned for real, once per test program, through the program's own scan
// environment: portraits (the astronaut, a JPEG without a face, a RAW + JPEG pair and a lone RAW file,
// all directly in the folder "人像 2024") and pets (the cat, in "猫").
struct Scanned {
    // Owns the files on disk that both jobs point to, so it has to live as long as they do. As
    // part of a static object it stays until the program ends.
    QTemporaryDir dir;
    WeddingJob portraits;
    WeddingJob pets;
};

// Runs the scan synchronously with a progress callback that does nothing and a cancel callback
// that answers false, so it returns with the job's result. The root is given a trailing slash to
// make it a folder URL.
WeddingJob scanFolder(const QString &folder, ShootingType type)
{
    WeddingJob draft;
    draft.root = QUrl::fromLocalFile(folder + u'/');
    draft.recursive = true;
    draft.folderImport = true;
    draft.shootingType = type;
    return Intake::scan(
        draft, standardScanEnvironment(), [](int, int, const QString &) {}, [] { return false; });
}

// Returns a reference to shared data. Tests must copy a job before changing it, or later tests in
// the same program would see the change.
const Scanned &scanned()
{
    static Scanned shoot;
    // A function-local static runs its initializer once, on first use, so the costly scans are
    // skipped when only other tests run and aren't repeated between tests.
    static const bool made = [] {
        check(shoot.dir.isValid(), QStringLiteral("no temporary folder"));
        const QString portraits = shoot.dir.filePath(QStringLiteral("人像 2024"));
        copyFixture(QStringLiteral("faces/astronaut.jpg"), portraits + QStringLiteral("/astronaut.jpg"));
        copyFixture(QStringLiteral("vision/coffee.jpg"), portraits + QStringLiteral("/coffee.jpg"));
        const QImage pair = scene(30);
        check(pair.save(portraits + QStringLiteral("/IMG_0100.JPG"), "JPEG", 90), QStringLiteral("pair"));
        // Shares its base name with the JPEG above, which makes the scan join the two into one
        // photo. The DNG below has no such partner and stays a photo of its own.
        write(portraits + QStringLiteral("/IMG_0100.DNG"), TinyDng::make({ pair.scaled(64, 48), 1, {} }));
        write(
            portraits + QStringLiteral("/IMG_0200.DNG"), TinyDng::make({ scene(200).scaled(64, 48), 1, {} }));
        copyFixture(
            QStringLiteral("vision/chelsea.jpg"), shoot.dir.filePath(QStringLiteral("猫/chelsea.jpg")));
        // Has to be set before the two scans and stay in scope during them, so that their
        // workspace data goes into the temporary folder.
        const ScopedEnv dataRoot("LUMARETH_WORKSPACE", shoot.dir.filePath(QStringLiteral("data")).toUtf8());
        shoot.portraits = scanFolder(portraits, ShootingType::portrait);
        shoot.pets = scanFolder(shoot.dir.filePath(QStringLiteral("猫")), ShootingType::animal);
        // Five files give four photos: astronaut, coffee, the IMG_0100 pair counted once, and the
        // lone IMG_0200.
        check(shoot.portraits.finished && shoot.portraits.photos.size() == 4,
            QStringLiteral("the portraits scanned into %1 photos").arg(shoot.portraits.photos.size()));
        check(shoot.pets.finished && shoot.pets.photos.size() == 1, QStringLiteral("the pets did not scan"));
        return true;
    }();
    Q_UNUSED(made);
    return shoot;
}

// The result refers into the job's own list, so the job must outlive it; don't pass a temporary.
// An unknown path throws, which fails the test at the lookup and not at a later comparison.
const Photo &photo(const WeddingJob &job, const QString &path)
{
    for (const Photo &photo : job.photos) {
        if (photo.path == path)
            return photo;
    }
    throw std::runtime_error("no such photo");
}

// Keeps the order and the coordinates unchanged, so the result can be compared directly with a
// source's faces.
QList<PublishFaceBox> boxes(const QList<Face> &faces)
{
    QList<PublishFaceBox> boxes;
    for (const Face &face : faces)
        boxes.append({ face.x, face.y, face.w, face.h });
    return boxes;
}

// Adds the model, the panel and a scratch folder to the window that the base fixture provides.
class PublishSourcePanelTest : public PageTest {
protected:
    // Builds the panel on demand. Calling it first tests how it follows later model changes;
    // calling it after filling the model tests the state it starts with.
    PublishSourcePanel &panel()
    {
        if (!m_panel) {
            m_panel = std::make_unique<PublishSourcePanel>(model, view());
            // Without a layout around it the panel would have no settled height, and the tests
            // need real room for rows to click and for the drop zone to be grabbed.
            m_panel->setFixedHeight(520);
            m_panel->show();
            settle();
        }
        return *m_panel;
    }
    PublishSourceList &list() { return *panel().list(); }
    PublishSourceRows &rows() { return list().rows(); }
    // Paths in the model's order, so comparing the result checks the order as well as the content.
    QStringList listed() const
    {
        QStringList paths;
        for (const PublishSource &source : model.sources())
            paths.append(source.path);
        return paths;
    }

    // Opens `job` (changed by `edit` first) in the window, as its project.
    void open(WeddingJob job, const std::function<void(WeddingJob &)> &edit = {})
    {
        // The job came in by value, so the edit touches this copy and leaves the shared scan
        // alone. It has to happen before the job is stored, since the window opens the stored
        // project.
        if (edit)
            edit(job);
        store({ job });
        desk().refreshProjects();
        go(DeskRoute::projectPage(job.id));
        // A failed `ASSERT_TRUE` returns from this helper only; the calling test goes on.
        ASSERT_TRUE(desk().job());
    }

    // Drags `data` onto `area` and drops it there, as the desktop delivers a drop: whether the drag was
    // taken when it entered, the model's `dragging` meanwhile, and whether the drop was taken.
    struct Dropped {
        bool entered = false;
        bool dragging = false;
        bool dropped = false;
    };
    // `data` must outlive both events. A temporary written as `*files(...)` in the call does,
    // because it lives until the end of the full expression.
    Dropped drop(QWidget *area, const QMimeData &data)
    {
        const QPoint middle = area->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &enter);
        // Read between the two events, as the drop ends the drag and clears the flag. `sendEvent`
        // delivers at once, so no event loop turn is needed here.
        const bool dragging = model.dragging();
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &dropped);
        return { enter.isAccepted(), dragging, dropped.isAccepted() };
    }
    // The caller owns the result and must keep it while events that point to it are in use.
    static std::unique_ptr<QMimeData> files(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    // A folder of pictures in subfolders, with a hidden file, under the test's scratch folder.
    QString picturesFolder()
    {
        // Five files, of which three should be taken: `b.jpg`, `日/a.png` and `日/深/c.JPG`, the last
        // showing that the suffix's case doesn't matter. The hidden picture and the text file
        // should be left out. Each holds a single byte, so listing them can't depend on decoding
        // them.
        const QString folder = m_scratch.filePath(QStringLiteral("成片"));
        for (const QString &name :
            { QStringLiteral("b.jpg"), QStringLiteral("日/a.png"), QStringLiteral("日/深/c.JPG"),
                QStringLiteral(".hidden.jpg"), QStringLiteral("日/notes.txt") })
            write(folder + u'/' + name, "x");
        return folder;
    }

    // The rectangle of a row's cell in the list's viewport.
    QRect cell(int row, int column) { return list().visualRect(rows().index(row, column)); }
    // Without a point the click lands in the middle of the cell. `isNull()` is true for (0, 0), so
    // that corner can't be asked for explicitly.
    void click(int row, int column, QPoint at = {})
    {
        const QRect rect = cell(row, column);
        // Sent to the viewport, because `visualRect` gives coordinates in it and an item view
        // takes its mouse events there.
        QTest::mouseClick(
            list().viewport(), Qt::LeftButton, Qt::NoModifier, at.isNull() ? rect.center() : at);
        settle();
    }

    // Declared before the panel that uses it. Members are destroyed in reverse order, so the panel
    // goes first and never outlives its model.
    PublishStudioModel model;
    QTemporaryDir m_scratch;

private:
    std::unique_ptr<PublishSourcePanel> m_panel;
};

TEST_F(PublishSourcePanelTest, AnEmptyListShowsTheDropZone)
{
    PublishSourcePanel &column = panel();
    EXPECT_EQ(column.width(), 400);
    EXPECT_TRUE(column.dropZone()->isVisible());
    EXPECT_FALSE(column.list()->isVisible());
    EXPECT_FALSE(column.clearButton()->isVisible());
    QStringList texts;
    // Hidden and empty labels are skipped, so the comparison below covers exactly the text a user
    // sees, in the order of the widget tree. An extra visible label fails the test too.
    for (const QLabel *label : column.findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    }
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("素材"), QStringLiteral("拖入成片文件夹"),
            QStringLiteral("JPG / HEIC / PNG / TIFF") }));
    EXPECT_EQ(column.dropZone()->chooseFolderButton()->text(), QStringLiteral("或选择文件夹"));
    EXPECT_EQ(column.chooseFolderButton()->text(), QStringLiteral("选择文件夹"));
    EXPECT_EQ(column.choosePicturesButton()->text(), QStringLiteral("选择图片"));
    EXPECT_FALSE(column.chooseFolderButton()->prominent());
    EXPECT_EQ(column.projectMenu()->text(), QStringLiteral("从项目"));
    EXPECT_EQ(column.projectMenu()->width(), 118);
    // No project is open.
    EXPECT_FALSE(column.projectMenu()->isEnabled());
    EXPECT_EQ(accessibilityFaults(&column), QStringList());
}

// A drag with files tints the drop zone gold (fill and dashed border) until it leaves; a drag of text
// is not taken.
TEST_F(PublishSourcePanelTest, DraggingFilesTintsTheDropZone)
{
    PublishDropZone *zone = panel().dropZone();
    // Whether the dashes along the top edge are in gold.
    const auto goldBorder = [&] {
        // One matching pixel in the top row is enough, since the border has gaps between its
        // dashes. The 20 pixels at either end are skipped to stay off the corners, and each
        // channel may differ by up to 29 because drawing blends the line with what lies under it.
        const QImage image = zone->grab().toImage();
        const QColor gold = Colors::gold();
        for (int x = 20; x < image.width() - 20; ++x) {
            const QColor pixel = image.pixelColor(x, 0);
            if (std::abs(pixel.red() - gold.red()) < 30 && std::abs(pixel.green() - gold.green()) < 30
                && std::abs(pixel.blue() - gold.blue()) < 30)
                return true;
        }
        return false;
    };
    // Samples a point 20 pixels in from the left and bottom edges, clear of the border, so that it
    // shows the background alone.
    const auto fill = [&] { return zone->grab().toImage().pixelColor(20, zone->height() - 20); };
    EXPECT_FALSE(goldBorder());
    // Taken before the drag, as the reference for both the tint and the exact return to rest.
    const QColor restingFill = fill();
    const auto data = files({ picturesFolder() });
    QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(model.dragging());
    EXPECT_TRUE(goldBorder());
    EXPECT_GT(fill().red(), restingFill.red());

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(zone, &leave);
    EXPECT_FALSE(model.dragging());
    EXPECT_FALSE(goldBorder());
    EXPECT_EQ(fill(), restingFill);

    QMimeData text;
    // The text looks like a picture's path on purpose: only links in the drag data count, not text
    // that could be read as a file name.
    text.setText(QStringLiteral("/photos/a.jpg"));
    QDragEnterEvent textEnter(zone->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
    EXPECT_FALSE(model.dragging());
}

TEST_F(PublishSourcePanelTest, DropsAddTheirPictures)
{
    const QString folder = picturesFolder();
    // The order matters in the comparisons below: the file directly in the folder comes first,
    // then the subfolder's, then the deeper one's.
    const QStringList pictures { folder + QStringLiteral("/b.jpg"), folder + QStringLiteral("/日/a.png"),
        folder + QStringLiteral("/日/深/c.JPG") };
    const Dropped first = drop(panel().dropZone(), *files({ folder }));
    EXPECT_TRUE(first.entered && first.dragging && first.dropped);
    EXPECT_FALSE(model.dragging());
    EXPECT_EQ(listed(), pictures);
    // The model changes during the drop itself, but the swap of drop zone and list is only checked
    // after pending events have run.
    settle();
    EXPECT_TRUE(list().isVisible());
    EXPECT_FALSE(panel().dropZone()->isVisible());

    // The list takes drops too; the same folder again changes nothing.
    const Dropped again = drop(list().viewport(), *files({ folder }));
    EXPECT_TRUE(again.entered && again.dragging && again.dropped);
    EXPECT_EQ(listed(), pictures);

    // A drag of text alone is not taken; a drop whose links name no local file still counts as an
    // addition: the last run's summary goes, its message stays.
    PublishSettings one = model.settings();
    // A single target keeps the run short. The test needs a run that has ended with a summary and
    // a message, whether or not its outputs succeeded.
    one.targets = { PublishTarget::xhs11 };
    model.setSettings(one);
    model.setOutputRoot(QUrl::fromLocalFile(m_scratch.filePath(QStringLiteral("out"))));
    model.start();
    // The run goes on after `start()` returns, so the summary can't be read until it has stopped.
    ASSERT_TRUE(waitUntil([&] { return !model.running(); }));
    ASSERT_TRUE(model.summary());
    QMimeData text;
    text.setText(QStringLiteral("成片"));
    const Dropped textOnly = drop(list().viewport(), text);
    EXPECT_FALSE(textOnly.entered || textOnly.dragging || textOnly.dropped);
    // The refused drag must leave the summary in place; otherwise its absence after the next drop
    // would prove nothing.
    EXPECT_TRUE(model.summary());
    QMimeData web;
    web.setUrls({ QUrl(QStringLiteral("https://example.com/a.jpg")) });
    const Dropped remote = drop(list().viewport(), web);
    EXPECT_TRUE(remote.entered && remote.dropped);
    EXPECT_FALSE(model.summary());
    EXPECT_TRUE(model.message());
    EXPECT_EQ(listed(), pictures);
}

TEST_F(PublishSourcePanelTest, RowsPickAndRemoveTheirSources)
{
    const QString folder = picturesFolder();
    // This path needn't exist, since sources given directly are taken as they are. Its face box is
    // what sets its symbol apart from the folder's pictures.
    model.addSources({ { QStringLiteral("/faces/d.jpg"), { { 0.4, 0.5, 0.2, 0.2 } } } });
    model.add({ QUrl::fromLocalFile(folder) });
    panel();
    // One direct source and three from the folder.
    ASSERT_EQ(rows().rowCount(), 4);
    EXPECT_TRUE(panel().clearButton()->isVisible());
    // The first row is active; rows show their symbols and names, the remove cell its help.
    EXPECT_TRUE(rows().isActive(0));
    EXPECT_EQ(rows().index(0, PublishSourceRows::content).data(PublishSourceRows::SymbolRole).toString(),
        QStringLiteral("person.crop.square"));
    EXPECT_EQ(rows().index(1, PublishSourceRows::content).data(PublishSourceRows::SymbolRole).toString(),
        QStringLiteral("photo"));
    EXPECT_EQ(rows().index(1, PublishSourceRows::content).data().toString(), QStringLiteral("b.jpg"));
    EXPECT_EQ(rows().index(1, PublishSourceRows::remove).data(Qt::ToolTipRole).toString(),
        QStringLiteral("从本次发布中移除"));
    EXPECT_EQ(rows().index(1, PublishSourceRows::remove).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("移除 b.jpg"));
    EXPECT_EQ(accessibilityFaults(&panel()), QStringList());

    // A click on a row, the part of the remove cell outside the cross included, picks it.
    click(2, PublishSourceRows::content);
    EXPECT_EQ(model.selectedSourceID(), listed()[2]);
    EXPECT_TRUE(rows().isActive(2));
    EXPECT_FALSE(rows().isActive(0));
    // Aims one pixel in from the cell's top right corner. In a row 366 wide the cell runs from 341
    // to 366 but the cross's area ends at 361, so this point belongs to the row and must pick it,
    // not remove it.
    click(1, PublishSourceRows::remove, cell(1, PublishSourceRows::remove).topRight() + QPoint(-1, 1));
    EXPECT_EQ(model.selectedSourceID(), listed()[1]);

    // The cross removes its row; the mark moves to the first row.
    const QString removed = listed()[1];
    // The cell's middle lies about 12 pixels in, inside the 20 pixels that belong to the cross.
    click(1, PublishSourceRows::remove);
    EXPECT_FALSE(listed().contains(removed));
    // The removed row was the selected one, so the selection has to move to a source that still
    // exists.
    EXPECT_EQ(model.selectedSourceID(), listed()[0]);
    EXPECT_TRUE(rows().isActive(0));

    // From the keyboard.
    list().setFocus();
    // Moving the current index alone doesn't pick the source; the Return key does that.
    list().setCurrentIndex(rows().index(1, PublishSourceRows::content));
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(model.selectedSourceID(), listed()[1]);
    QTest::keyClick(&list(), Qt::Key_Delete);
    // Four rows at the start, less one removed by mouse and one by keyboard.
    EXPECT_EQ(rows().rowCount(), 2);

    // "清空" empties the list and brings the drop zone back.
    QTest::mouseClick(panel().clearButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(model.sources().isEmpty());
    EXPECT_FALSE(panel().clearButton()->isVisible());
    EXPECT_TRUE(panel().dropZone()->isVisible());
}

// The rows' parts stand where the row gives them room: the symbol's frame after the padding, the cross
// ending at the padding, the name between them with its gap.
TEST_F(PublishSourcePanelTest, RowGeometry)
{
    // The numbers follow from a 366 by 33 row: 1 pixel of divider leaves a body 32 high, and an 18
    // pixel symbol is centred in it at (32 - 18) / 2 = 7.
    const PublishSourceDelegate::Geometry at = PublishSourceDelegate::geometry(QRectF(0, 0, 366, 33));
    EXPECT_EQ(at.body, QRectF(0, 0, 366, 32));
    EXPECT_EQ(at.divider, QRectF(0, 32, 366, 1));
    EXPECT_EQ(at.symbol, QRectF(10, 7, 18, 18));
    // The clickable area is wider than the cross. Its centre is at 351 and the cross reaches 5 to
    // either side, so it ends at 356, which is 10 short of the row's edge like the symbol's
    // padding on the left.
    EXPECT_EQ(at.remove, QRectF(341, 0, 20, 32));
    EXPECT_DOUBLE_EQ(at.remove.center().x() + 5, 356); // the cross's right edge
    // The symbol ends at 28 and a gap of 10 follows. On the right the name stops 1 pixel before
    // the remove area.
    EXPECT_DOUBLE_EQ(at.name.left(), 38);
    EXPECT_DOUBLE_EQ(at.name.right(), 340);
    // The column covers the remove area and everything to its right, 366 - 341, so the whole strip
    // is one cell.
    EXPECT_EQ(PublishSourceDelegate::removeColumnWidth(), 25);
}

TEST_F(PublishSourcePanelTest, TheChoosersAddWhatIsChosen)
{
    const QString folder = picturesFolder();
    const QString gif = m_scratch.filePath(QStringLiteral("散图/x.gif"));
    const QString png = m_scratch.filePath(QStringLiteral("散图/y.png"));
    write(gif, "x");
    write(png, "x");
    // Answers are used up in order, one per opened chooser: a cancelled one, a folder, then two
    // files. The clicks below must keep that order.
    auto scripted = std::make_unique<ScriptedFolderPanel>(QList<std::optional<FolderPanel::Choice>> {
        std::nullopt, FolderPanel::Choice { { QUrl::fromLocalFile(folder) }, false },
        FolderPanel::Choice { { QUrl::fromLocalFile(gif), QUrl::fromLocalFile(png) }, false } });
    // Taken before the pointer is moved away. The object itself stays put under its new owner, so
    // the recorded requests can still be read through this reference.
    ScriptedFolderPanel &chooser = *scripted;
    view().setFolderPanel(std::move(scripted));

    QTest::mouseClick(panel().dropZone()->chooseFolderButton(), Qt::LeftButton);
    // The first answer was a cancel, which must add nothing.
    EXPECT_TRUE(model.sources().isEmpty());
    QTest::mouseClick(panel().chooseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(model.sources().size(), 3);
    QTest::mouseClick(panel().choosePicturesButton(), Qt::LeftButton);
    // Only one of the two chosen files is added: the PNG joins the folder's three pictures, the
    // GIF is dropped.
    EXPECT_EQ(model.sources().size(), 4);
    EXPECT_TRUE(listed().contains(png));

    ASSERT_EQ(chooser.requests.size(), 3);
    // The drop zone's button and the panel's own must ask for the same thing.
    EXPECT_EQ(chooser.requests[0], PublishChoosers::folders());
    EXPECT_EQ(chooser.requests[1], PublishChoosers::folders());
    const FolderPanel::Request folders = PublishChoosers::folders();
    EXPECT_TRUE(folders.multiple);
    EXPECT_EQ(folders.mode, FolderPanel::Mode::folders);
    EXPECT_EQ(folders.acceptLabel, QStringLiteral("加入发布台"));
    const FolderPanel::Request pictures = chooser.requests[2];
    EXPECT_TRUE(pictures.multiple);
    EXPECT_EQ(pictures.mode, FolderPanel::Mode::files);
    EXPECT_EQ(pictures.acceptLabel, QStringLiteral("加入发布台"));
    ASSERT_EQ(pictures.nameFilters.size(), 1);
    const QString filter = pictures.nameFilters.first();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("图片 (*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff ")))
        << filter.toStdString();
    // The filter offers more types than can be published. A GIF can be chosen here although, as
    // checked above, it isn't added.
    for (const char *other : { "*.gif", "*.webp", "*.dng", "*.cr3" })
        EXPECT_TRUE(filter.contains(QLatin1String(other))) << other;
}

// "当前项目 · 已保留" takes the kept photos whose own file can be published, with their scanned face
// boxes; a RAW file never. A project whose files lie in its folder names the run after the folder.
TEST_F(PublishSourcePanelTest, KeptPhotosOfTheOpenProject)
{
    const WeddingJob &portraits = scanned().portraits;
    const Photo &astronaut = photo(portraits, QStringLiteral("astronaut.jpg"));
    // Preconditions on the scan: without a detected face the box comparison would be empty, and
    // without a paired RAW file the second photo would test nothing special.
    ASSERT_FALSE(astronaut.faces.isEmpty());
    ASSERT_TRUE(photo(portraits, QStringLiteral("IMG_0100.JPG")).rawCompanion);
    panel();
    EXPECT_FALSE(panel().projectMenu()->isEnabled());
    // Three photos are kept and one is excluded, so the two menu items must give different lists.
    open(portraits, [](WeddingJob &job) {
        job.projectTitle = QStringLiteral("周末人像");
        for (const char *kept : { "astronaut.jpg", "IMG_0100.JPG", "IMG_0200.DNG" })
            job.decisions[QString::fromLatin1(kept)] = ManualChoice::keep;
        job.decisions[QStringLiteral("coffee.jpg")] = ManualChoice::exclude;
    });
    EXPECT_TRUE(panel().projectMenu()->isEnabled());

    // The menu's two items, in order.
    Menu &menu = panel().projectMenu()->rowsMenu();
    // Emitted by hand so that work tied to the menu's opening happens without showing a popup,
    // which would wait for input.
    emit menu.aboutToShow();
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("当前项目 · 已保留"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("当前项目 · 全部"));
    menu.actions()[0]->trigger();

    const QDir root(portraits.root.toLocalFile());
    // Of the three kept photos the lone DNG drops out. The pair stays, because the photo's own
    // file is the JPEG and its RAW companion doesn't count against it.
    ASSERT_EQ(model.sources().size(), 2);
    EXPECT_EQ(model.sources()[0],
        (PublishSource { root.filePath(QStringLiteral("astronaut.jpg")), boxes(astronaut.faces) }));
    EXPECT_EQ(model.sources()[1].path, root.filePath(QStringLiteral("IMG_0100.JPG")));
    // The folder's name wins here over the title set above.
    EXPECT_EQ(model.projectName(), QStringLiteral("人像 2024"));
    EXPECT_EQ(rows().index(0, PublishSourceRows::content).data(PublishSourceRows::SymbolRole).toString(),
        QStringLiteral("person.crop.square"));

    // "全部" adds the rest of the readable photos, RAW files still left out.
    menu.actions()[1]->trigger();
    // The two sources already listed aren't added twice, and the excluded coffee photo now comes
    // in, since this item ignores decisions. It lands between the others and not at the end.
    EXPECT_EQ(listed(),
        (QStringList { root.filePath(QStringLiteral("astronaut.jpg")),
            root.filePath(QStringLiteral("coffee.jpg")), root.filePath(QStringLiteral("IMG_0100.JPG")) }));
}

// A kept photo without a face but with an animal gets the animal's box, and its row the person symbol.
TEST_F(PublishSourcePanelTest, AnAnimalsBoxStandsInForFaces)
{
    const Photo &cat = scanned().pets.photos.first();
    ASSERT_TRUE(cat.faces.isEmpty());
    ASSERT_TRUE(cat.animals && !cat.animals->isEmpty());
    panel();
    open(scanned().pets,
        [](WeddingJob &job) { job.decisions[QStringLiteral("chelsea.jpg")] = ManualChoice::keep; });
    // With `false` only kept photos are taken, as with the menu's first item.
    panel().addCurrentProject(false);
    ASSERT_EQ(model.sources().size(), 1);
    const AnimalSubject &animal = cat.animals->first();
    EXPECT_EQ(model.sources()[0].faces.first(), (PublishFaceBox { animal.x, animal.y, animal.w, animal.h }));
    // Every animal gets a box, not just the first.
    EXPECT_EQ(model.sources()[0].faces.size(), cat.animals->size());
    EXPECT_EQ(rows().index(0, PublishSourceRows::content).data(PublishSourceRows::SymbolRole).toString(),
        QStringLiteral("person.crop.square"));
}

// When nothing can be added (every kept photo is a RAW file), an empty name still takes the project's
// title, else its folder's name; a name given stays.
TEST_F(PublishSourcePanelTest, AProjectOfRawFilesStillNamesTheRun)
{
    // Returns an edit for `open()`. The title is captured by value because the parameter is gone
    // by the time the edit runs.
    const auto keepOnlyRaw = [](const std::optional<QString> &title) {
        return [title](WeddingJob &job) {
            job.projectTitle = title;
            // Only IMG_0200.DNG ends up kept. The pair goes by its JPEG's path, so it is excluded
            // together with the other two.
            for (const Photo &photo : job.photos)
                job.decisions[photo.path] = photo.path.endsWith(QStringLiteral(".DNG"))
                    ? ManualChoice::keep
                    : ManualChoice::exclude;
        };
    };
    panel();
    open(scanned().portraits, keepOnlyRaw(QStringLiteral("周末人像")));
    panel().addCurrentProject(false);
    EXPECT_TRUE(model.sources().isEmpty());
    EXPECT_EQ(model.projectName(), QStringLiteral("周末人像"));

    // Emptied so that the second project can name the run; a name already present would be left
    // alone.
    model.setProjectName(QString());
    WeddingJob untitled = scanned().portraits;
    // A new id makes this a different project from the one opened above, although both come from
    // the same scan.
    untitled.id = QUuid::createUuid();
    open(untitled, keepOnlyRaw(std::nullopt));
    panel().addCurrentProject(false);
    EXPECT_EQ(model.projectName(), QStringLiteral("人像 2024"));

    model.setProjectName(QStringLiteral("春日"));
    // With `true` the decisions are ignored and there are pictures to add, so this checks that a
    // given name stays even when the folder could supply one.
    panel().addCurrentProject(true);
    EXPECT_EQ(model.projectName(), QStringLiteral("春日"));
}

} // namespace
