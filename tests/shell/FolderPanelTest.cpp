/*
 * Exercises the folder panel at three levels: the plain request values, the import flow driven by
 * a scripted panel, and the real Qt dialog. The dialog tests share one pattern. A zero-delay timer
 * is queued first, then `choose` blocks in the modal dialog, and the timer's callback runs inside
 * that nested event loop to inspect the widgets and close the dialog. Results travel back through
 * locals captured by reference, which are asserted after `choose` returns. Folders and photos are
 * created under the fixture's scratch directory.
 */
#include "ScriptedFolderPanel.h"
#include "ShellFixture.h"

#include "shell/FolderPanel.h"
#include "workspace/Desk.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

class FolderPanelTest : public ShellTest {
protected:
    // Creates the folder with one small but real JPEG in it and returns the folder's path.
    // `mkpath` makes missing parents and accepts a folder that already exists, so "b" can be
    // followed by "b/day 1" in any order.
    QString shoot(const QString &name)
    {
        const QString folder = scratch(name);
        QDir().mkpath(folder);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(folder + QStringLiteral("/IMG_0001.JPG"), "JPEG");
        return folder;
    }
};

TEST_F(FolderPanelTest, TheImportAndDestinationRequests)
{
    // An import takes several folders and offers the split checkbox. Its empty start URL means the
    // request itself names no place to begin.
    const FolderPanel::Request import = FolderPanels::importRequest();
    EXPECT_TRUE(import.multiple);
    EXPECT_FALSE(import.canCreateFolders);
    EXPECT_EQ(import.acceptLabel, QStringLiteral("导入文件夹"));
    EXPECT_EQ(import.checkbox, QStringLiteral("将一个上级文件夹的各一级子文件夹分别建为项目"));
    EXPECT_TRUE(import.start.isEmpty());

    // The destination request hands the given root through unchanged, trailing slash included.
    // With no root, the start stays an empty URL instead of some substitute.
    const QUrl root = QUrl::fromLocalFile(QStringLiteral("/photos/a/"));
    const FolderPanel::Request destination = FolderPanels::destinationRequest(root);
    EXPECT_FALSE(destination.multiple);
    EXPECT_TRUE(destination.canCreateFolders);
    EXPECT_EQ(destination.acceptLabel, QStringLiteral("导出到此处"));
    EXPECT_TRUE(destination.checkbox.isEmpty());
    EXPECT_EQ(destination.start, root);
    EXPECT_TRUE(FolderPanels::destinationRequest(std::nullopt).start.isEmpty());
}

TEST_F(FolderPanelTest, OnlyAConfirmedChoiceWithFoldersImports)
{
    // "b" holds a photo of its own beside two subfolders with photos, so it works both as a shoot
    // and as a parent to split.
    const QString b = shoot(QStringLiteral("b"));
    shoot(QStringLiteral("b/day 1"));
    shoot(QStringLiteral("b/day 2"));
    Desk desk(probe.services());
    // The answers are used up in order, one per call: cancelled, confirmed with an empty folder
    // list, confirmed with "b". The checkbox is on in the second answer too, which shows that a
    // tick without a folder starts nothing.
    ScriptedFolderPanel panel({ std::nullopt, FolderPanel::Choice { {}, true },
        FolderPanel::Choice { { QUrl::fromLocalFile(b) }, true } });

    // Cancelled, then confirmed without a folder: nothing starts.
    FolderPanels::importFolders(desk, panel, nullptr);
    FolderPanels::importFolders(desk, panel, nullptr);
    EXPECT_FALSE(desk.busy());
    EXPECT_FALSE(desk.importPreview());

    FolderPanels::importFolders(desk, panel, nullptr);
    // Busy is expected as soon as the call returns, while the preview arrives later from
    // background work, hence the wait of up to 10 s.
    EXPECT_TRUE(desk.busy());
    QTRY_VERIFY_WITH_TIMEOUT(desk.importPreview().has_value(), 10000);
    // The preview keeps the chosen parent as its single URL. The checkbox travels separately as
    // `splitParent`; the two day folders are not put in the list in its place.
    EXPECT_EQ(desk.importPreview()->urls, QList<QUrl>({ QUrl::fromLocalFile(b) }));
    EXPECT_TRUE(desk.importPreview()->splitParent);
    EXPECT_FALSE(desk.importPreview()->portraitLooks);
    // The panel was asked once per call with the same import request, the cancelled and empty
    // rounds included.
    EXPECT_EQ(panel.requests, QList<FolderPanel::Request>(3, FolderPanels::importRequest()));
}

// The real dialog: it lists folders only, takes several, has the unchecked box, and hands over what was
// chosen in order.
TEST_F(FolderPanelTest, TheFileDialogChoosesTwoFolders)
{
    const QString parent = scratch(QStringLiteral("shoots"));
    QDir().mkpath(parent + QStringLiteral("/day 1"));
    QDir().mkpath(parent + QStringLiteral("/day 2"));
    FolderPanel::Request request = FolderPanels::importRequest();
    request.start = QUrl::fromLocalFile(parent);

    // These outlive the callback that fills them, because `choose` returns only after the dialog
    // is closed.
    bool checked = false;
    QString accept;
    bool extended = false;
    // Must be queued before `choose`, which does not return while the dialog is open. The callback
    // fires once the dialog runs its own event loop, when it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The box's state is read before it is ticked, so `checked` records how the dialog opened
        // and `choice->checked` later shows that the tick was carried over.
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("folder-panel-checkbox"));
        checked = box && box->isChecked();
        box->setChecked(true);
        // Starts from whether there are views at all. Otherwise a dialog without item views would
        // pass the loop below without a single check.
        extended = !dialog->findChildren<QAbstractItemView *>().isEmpty();
        for (auto *view : dialog->findChildren<QAbstractItemView *>())
            extended = extended && view->selectionMode() == QAbstractItemView::ExtendedSelection;
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // The accept label replaces the text of the standard Open button, so the button is still
        // found by its role and not by its words.
        accept = buttons->button(QDialogButtonBox::Open)->text();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Quoted names separated by a space are the dialog's own notation for several entries.
        // "day 2" comes first, against the alphabetical order, so the expected list below shows
        // that the typed order is kept and not sorted.
        name->setText(QStringLiteral("\"day 2\" \"day 1\""));
        buttons->button(QDialogButtonBox::Open)->click();
    });
    DialogFolderPanel panel;
    const std::optional<FolderPanel::Choice> choice = panel.choose(nullptr, request);
    ASSERT_TRUE(choice);
    EXPECT_EQ(accept, QStringLiteral("导入文件夹"));
    EXPECT_FALSE(checked);
    EXPECT_TRUE(extended);
    EXPECT_TRUE(choice->checked);
    EXPECT_EQ(choice->folders,
        QList<QUrl>({ QUrl::fromLocalFile(parent + QStringLiteral("/day 2")),
            QUrl::fromLocalFile(parent + QStringLiteral("/day 1")) }));

    // Cancelled: no choice.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // The same panel object serves a second dialog. Rejecting it gives an empty optional, which
    // differs from a confirmed choice with an empty folder list.
    EXPECT_FALSE(panel.choose(nullptr, request));
}

// Files mode: the dialog lists the files its filter takes, whatever the case of their extensions, beside
// the folders to open, and hands over the chosen files in order.
TEST_F(FolderPanelTest, TheFileDialogChoosesFilesByTheirFilter)
{
    const QString folder = scratch(QStringLiteral("pictures"));
    QDir().mkpath(folder + QStringLiteral("/day 1"));
    // Empty files are enough, since the filter looks at names and not at contents. "A.JPG" tests
    // the case rule against `*.jpg`, and "notes.txt" is the one that must stay out of the list.
    for (const QString &name :
        QStringList { QStringLiteral("A.JPG"), QStringLiteral("b.png"), QStringLiteral("notes.txt") }) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Designated initializers have to follow the order in which the members are declared, so a
    // field added to the request must be placed accordingly here.
    FolderPanel::Request request { .multiple = true,
        .canCreateFolders = false,
        .acceptLabel = QStringLiteral("加入发布台"),
        .checkbox = {},
        .start = QUrl::fromLocalFile(folder),
        .mode = FolderPanel::Mode::files,
        .nameFilters = { QStringLiteral("图片 (*.jpg *.png)") } };

    QStringList listed;
    QString accept;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The list is found by the object name Qt gives it; the dialog also has a detail view and
        // a side bar, which are item views too.
        auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        // The folder's listing arrives from the file system's own thread.
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) >= 2);
        // Two rows already satisfy the wait above while three are expected. The extra pause lets
        // later rows arrive, including a wrongly admitted "notes.txt", before the names are read.
        QTest::qWait(100);
        // Rows are counted under the view's root index, as the model holds the whole file system
        // and not just this folder.
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            listed.append(list->model()->index(row, 0, list->rootIndex()).data().toString());
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        accept = buttons->button(QDialogButtonBox::Open)->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"b.png\" \"A.JPG\""));
        buttons->button(QDialogButtonBox::Open)->click();
    });
    DialogFolderPanel panel;
    const std::optional<FolderPanel::Choice> choice = panel.choose(nullptr, request);
    ASSERT_TRUE(choice);
    // Sorting takes the view's own order out of the comparison. Uppercase sorts before lowercase
    // here, which gives "A.JPG", "b.png", "day 1".
    listed.sort();
    EXPECT_EQ(
        listed, QStringList({ QStringLiteral("A.JPG"), QStringLiteral("b.png"), QStringLiteral("day 1") }));
    EXPECT_EQ(accept, QStringLiteral("加入发布台"));
    // In files mode the `folders` member carries file URLs. They come back as typed, "b.png"
    // before "A.JPG".
    EXPECT_EQ(choice->folders,
        QList<QUrl>({ QUrl::fromLocalFile(folder + QStringLiteral("/b.png")),
            QUrl::fromLocalFile(folder + QStringLiteral("/A.JPG")) }));
}

// Qt's own words in the folder panel are Chinese: labels, buttons and their tooltips, the type filter,
// the column headers and the side bar's places. Folder names are the photographer's and are not counted.
TEST_F(FolderPanelTest, TheFolderPanelSpeaksChinese)
{
    const QString parent = scratch(QStringLiteral("shoots"));
    QDir().mkpath(parent + QStringLiteral("/day 1"));
    FolderPanel::Request request = FolderPanels::importRequest();
    request.start = QUrl::fromLocalFile(parent);

    QStringList english;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Two Latin letters in a row count as a foreign word. A single letter passes, so a
        // mnemonic such as "打开(&O)" is accepted while "Open" is reported.
        const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
        const auto check = [&](const QString &where, const QString &text) {
            if (text.contains(latin))
                english.append(where + QStringLiteral(": ") + text);
        };
        // Visibility is asked relative to the dialog, so widgets the dialog keeps hidden do not
        // count, whatever the state of the dialog itself.
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisibleTo(dialog))
                check(QStringLiteral("label"), label->text());
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(dialog))
                continue;
            check(QStringLiteral("button"), button->text());
            check(QStringLiteral("tooltip"), button->toolTip());
        }
        // The "lookInCombo" box is left out because it lists locations, whose names come from the
        // disk and may well be Latin.
        for (const QComboBox *box : dialog->findChildren<QComboBox *>())
            for (int i = 0; i < box->count(); ++i)
                if (box->objectName() != QStringLiteral("lookInCombo"))
                    check(QStringLiteral("choice"), box->itemText(i));
        for (const QHeaderView *header : dialog->findChildren<QHeaderView *>())
            for (int i = 0; header->model() && i < header->model()->columnCount(); ++i)
                check(QStringLiteral("column"), header->model()->headerData(i, Qt::Horizontal).toString());
        // The side bar: places such as the computer are Qt's words; a folder's own name is not.
        if (const auto *sidebar = dialog->findChild<QAbstractItemView *>(QStringLiteral("sidebar"))) {
            const QAbstractItemModel *places = sidebar->model();
            for (int row = 0; row < places->rowCount(); ++row) {
                const QModelIndex place = places->index(row, 0);
                // The side bar's model keeps a place's URL in this role, next to the displayed
                // name.
                const QUrl url = place.data(Qt::UserRole + 1).toUrl();
                // A place shown under its URL's last part is a folder's own name: "shoots" for a
                // URL ending in "/shoots" is skipped. A place whose text differs from that, as
                // when the URL has no file name, is checked.
                if (place.data().toString() != url.fileName())
                    check(QStringLiteral("place"), place.data().toString());
            }
        }
        dialog->reject();
    });
    DialogFolderPanel panel;
    EXPECT_FALSE(panel.choose(nullptr, request));
    // Comparing with an empty list instead of asking `isEmpty` makes a failure print the offending
    // texts with the place they were found.
    EXPECT_EQ(english, QStringList());
    // The kind of a listed folder, in the detail columns.
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(parent)), QStringLiteral("文件夹"));
}

} // namespace
