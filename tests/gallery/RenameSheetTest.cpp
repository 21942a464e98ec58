#include "GalleryFixture.h"

#include "gallery/RenameSheet.h"
#include "model/FilePath.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using RenameSheetTest = GalleryTest;

const QString invalidName = QStringLiteral("请输入有效的照片名称，不要使用斜杠、冒号或隐藏文件名。");
const QString nameTaken = QStringLiteral("同一子目录里已有照片使用这个文件名。");

// Every file under the folder, by relative path, with its SHA-256.
QMap<QString, QByteArray> sums(const QString &folder)
{
    QMap<QString, QByteArray> all;
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        all.insert(QDir(folder).relativeFilePath(path), hash.result());
    }
    return all;
}

template <class Widget> Widget *part(QWidget *sheet, const char *name)
{
    return sheet->findChild<Widget *>(QString::fromLatin1(name));
}

} // namespace

// The window's frame opens the sheet for `MainView::renamingPhoto`; it shows the stem in force, and
// "恢复原名" only puts the camera's own stem into the field until it is saved. Saving names the photo in
// the project and leaves every original file as it was.
TEST_F(RenameSheetTest, OpensOnTheStoredStemAndPutsBackTheFilesOwn)
{
    const WeddingJob job = openShoot([](WeddingJob &job) {
        job.renamedStems = std::map<QString, QString> { { Shoot::landscape, QStringLiteral("first-look") } };
    });
    const QString source = job.root.toLocalFile();
    const QMap<QString, QByteArray> before = sums(source);
    ASSERT_FALSE(before.isEmpty());

    view().setRenamingPhoto(desk().photos().value(Shoot::landscape));
    settle();
    RenameSheet *sheet = view().findChild<RenameSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->isModal());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), RenameSheet::sheetWidth);
    EXPECT_EQ(sheet->stem(), QStringLiteral("first-look"));
    EXPECT_EQ(part<QLabel>(sheet, "rename-extension")->text(), QStringLiteral(".jpg"));
    EXPECT_EQ(part<QLineEdit>(sheet, "rename-stem")->placeholderText(), QStringLiteral("照片名称"));
    EXPECT_FALSE(part<LinesLabel>(sheet, "rename-notice")->isVisible());

    QTest::mouseClick(part<ActionButton>(sheet, "rename-original"), Qt::LeftButton);
    EXPECT_EQ(sheet->stem(), QStringLiteral("landscape"));
    EXPECT_EQ(desk().nameStem(desk().photos().value(Shoot::landscape)), QStringLiteral("first-look"));

    QTest::mouseClick(part<ActionButton>(sheet, "rename-save"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view().renamingPhoto());
    EXPECT_EQ(view().findChild<RenameSheet *>(), nullptr);
    const Photo renamed = desk().photos().value(Shoot::landscape);
    EXPECT_EQ(desk().nameStem(renamed), QStringLiteral("landscape"));
    EXPECT_EQ(desk().displayName(renamed), QStringLiteral("landscape.jpg"));

    // A new name too: the project takes it, the originals keep theirs and their bytes.
    view().setRenamingPhoto(renamed);
    settle();
    sheet = view().findChild<RenameSheet *>();
    ASSERT_NE(sheet, nullptr);
    part<QLineEdit>(sheet, "rename-stem")->setText(QStringLiteral("晨光-01"));
    QTest::mouseClick(part<ActionButton>(sheet, "rename-save"), Qt::LeftButton);
    settle();
    EXPECT_EQ(desk().displayName(desk().photos().value(Shoot::landscape)), QStringLiteral("晨光-01.jpg"));
    EXPECT_EQ(sums(source), before);
}

// Escape closes the sheet storing nothing; Return saves what the field holds.
TEST_F(RenameSheetTest, EscapeCancelsAndReturnSaves)
{
    openShoot();
    const Photo photo = desk().photos().value(Shoot::portrait);

    view().setRenamingPhoto(photo);
    settle();
    RenameSheet *sheet = view().findChild<RenameSheet *>();
    ASSERT_NE(sheet, nullptr);
    auto *field = part<QLineEdit>(sheet, "rename-stem");
    field->setText(QStringLiteral("never-stored"));
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view().renamingPhoto());
    EXPECT_EQ(view().findChild<RenameSheet *>(), nullptr);
    EXPECT_EQ(desk().nameStem(desk().photos().value(Shoot::portrait)), QStringLiteral("portrait"));
    EXPECT_FALSE(desk().job()->renamedStems.value_or(std::map<QString, QString>()).contains(Shoot::portrait));

    view().setRenamingPhoto(photo);
    settle();
    sheet = view().findChild<RenameSheet *>();
    ASSERT_NE(sheet, nullptr);
    field = part<QLineEdit>(sheet, "rename-stem");
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("bride-portrait"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view().renamingPhoto());
    EXPECT_EQ(desk().nameStem(desk().photos().value(Shoot::portrait)), QStringLiteral("bride-portrait"));
}

// A refusal keeps the sheet open with the text as typed and its reason in coral under the hint, and
// takes the reason from the workspace so that no alert box stays over the sheet; a corrected name then
// saves and closes the sheet.
TEST_F(RenameSheetTest, ARefusalShowsItsReasonInTheSheetAndACorrectionSaves)
{
    openShoot();
    view().setRenamingPhoto(desk().photos().value(Shoot::landscape));
    settle();
    RenameSheet *sheet = view().findChild<RenameSheet *>();
    ASSERT_NE(sheet, nullptr);
    auto *field = part<QLineEdit>(sheet, "rename-stem");
    auto *notice = part<LinesLabel>(sheet, "rename-notice");

    const struct {
        QString stem;
        QString reason;
    } refusals[] = {
        { FilePath::stem(Shoot::portrait), nameTaken }, // another photo of frames/
        { QStringLiteral("a/b"), invalidName },
        { QStringLiteral(".hidden"), invalidName },
    };
    for (const auto &refusal : refusals) {
        field->setText(refusal.stem);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        EXPECT_EQ(view().findChild<RenameSheet *>(), sheet) << refusal.stem.toStdString();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->stem(), refusal.stem);
        EXPECT_EQ(sheet->notice(), refusal.reason);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), refusal.reason);
        EXPECT_FALSE(desk().error());
        for (QMessageBox *box : view().findChildren<QMessageBox *>())
            EXPECT_FALSE(box->isVisible()) << box->objectName().toStdString();
    }
    // The reason stands under the hint, above the buttons.
    EXPECT_GT(notice->y(), part<LinesLabel>(sheet, "rename-hint")->y());
    EXPECT_LT(notice->y(), part<ActionButton>(sheet, "rename-save")->y());
    EXPECT_EQ(desk().nameStem(desk().photos().value(Shoot::landscape)), QStringLiteral("landscape"));

    field->setText(QStringLiteral("portrait-2"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view().renamingPhoto());
    EXPECT_EQ(view().findChild<RenameSheet *>(), nullptr);
    EXPECT_EQ(desk().nameStem(desk().photos().value(Shoot::landscape)), QStringLiteral("portrait-2"));
}

// Made on its own (as the zoom view makes it) for a photo the workspace refuses without a reason: the
// sheet says it could not save.
TEST_F(RenameSheetTest, ARefusalWithoutAReasonSaysTheNameWasNotSaved)
{
    openShoot();
    Photo stranger;
    stranger.path = QStringLiteral("elsewhere/IMG_9999.CR3");
    RenameSheet sheet(stranger, desk());
    EXPECT_EQ(sheet.stem(), QStringLiteral("IMG_9999"));
    EXPECT_EQ(part<QLabel>(&sheet, "rename-extension")->text(), QStringLiteral(".CR3"));
    sheet.save();
    EXPECT_EQ(sheet.notice(), QStringLiteral("暂时无法保存名称。"));
    EXPECT_FALSE(desk().error());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}
