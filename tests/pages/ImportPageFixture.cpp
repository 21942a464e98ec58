/*
 * Makes the photo folders for the import tests and runs the desk's import to its end, so tests
 * begin with a published preview or an open project.
 */
#include "ImportPageFixture.h"

#include "workspace/Desk.h"

#include <QColor>
#include <QDir>
#include <QImage>

QUrl ImportPageTest::photos(const QString &name, int count)
{
    const QString folder = sourceFolder(name, 0);
    for (int i = 1; i <= count; ++i) {
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
        // Only the last part of a nested name goes into the file name: photo 1 of
        // "parent/ceremony" is ceremony_0001.jpg.
        const QString file
            = QStringLiteral("%1_%2.jpg").arg(name.section(u'/', -1)).arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_TRUE(image.save(QDir(folder).filePath(file), "JPEG"));
    }
    return QUrl::fromLocalFile(folder);
}

void ImportPageTest::install(const QList<QUrl> &urls, bool split)
{
    desk().install(urls, split, false);
    ASSERT_TRUE(waitUntil([&] { return !desk().busy(); }));
}

void ImportPageTest::openImported(const QUrl &folder)
{
    install({ folder });
    ASSERT_TRUE(desk().importPreview());
    desk().confirmImport(*desk().importPreview(), std::nullopt, std::nullopt);
    ASSERT_TRUE(desk().job());
    settle();
}
