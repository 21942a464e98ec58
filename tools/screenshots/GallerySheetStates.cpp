#include "PageStates.h"
#include "WeddingDay.h"

#include "gallery/RenameSheet.h"
#include "gallery/ReplacementFeedback.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/Workbench.h"
#include "workspace/Desk.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A short day whose fifth frame was renamed before and whose sixth carries topics of its own.
WeddingJob namedDay(ScreenStage &stage)
{
    WeddingJob job = weddingDay(stage, { .photos = 60, .kept = 40 });
    job.renamedStems
        = std::map<QString, QString> { { job.photos[4].path, QStringLiteral("仪式-交换戒指-特写") } };
    job.manualTopics = std::map<QString, QList<Topic>> {
        { job.photos[5].path, { Topic::rings, Topic::bride, Topic::details } },
    };
    return job;
}

RenameSheet *renameSheet(ScreenStage &stage)
{
    return stage.window().findChild<RenameSheet *>();
}

// The notice alone on the canvas, as wide as the gallery pane gives it at the window's default size.
QWidget *noticeOnCanvas(const QString &message)
{
    auto *ground = new QWidget;
    ground->setAutoFillBackground(true);
    QPalette palette = ground->palette();
    palette.setColor(QPalette::Window, Colors::canvas());
    ground->setPalette(palette);
    auto *column = new QVBoxLayout(ground);
    column->setContentsMargins(22, 12, 22, 8);
    column->addWidget(new ReplacementFeedback(message, [] {}));
    ground->setFixedWidth(560);
    return ground;
}

} // namespace

QList<ScreenState> gallerySheetStates()
{
    return {
        // The rename sheet over the gallery, on a photo renamed before.
        { QStringLiteral("gallery-rename"),
            [](ScreenStage &stage) {
                const WeddingJob job = namedDay(stage);
                openReview(stage, job);
                stage.view().setRenamingPhoto(stage.desk().photos().value(job.photos[4].path));
            } },
        // A name another photo of the folder has: the reason under the hint, the text kept.
        { QStringLiteral("gallery-rename-refused"),
            [](ScreenStage &stage) {
                const WeddingJob job = namedDay(stage);
                openReview(stage, job);
                stage.view().setRenamingPhoto(stage.desk().photos().value(job.photos[0].path));
                ScreenStage::waitUntil([&] { return renameSheet(stage) != nullptr; });
                renameSheet(stage)
                    ->findChild<QLineEdit *>(QStringLiteral("rename-stem"))
                    ->setText(QStringLiteral("IMG_0002"));
                renameSheet(stage)->save();
            } },
        // One photo's topics.
        { QStringLiteral("gallery-topics-one"),
            [](ScreenStage &stage) {
                const WeddingJob job = namedDay(stage);
                openReview(stage, job);
                stage.view().editTags({ job.photos[5].path });
            } },
        // Topics to add to three marked photos: none on yet, so nothing to save.
        { QStringLiteral("gallery-topics-several"),
            [](ScreenStage &stage) {
                const WeddingJob job = namedDay(stage);
                openReview(stage, job);
                const QSet<QString> marked { job.photos[6].path, job.photos[7].path, job.photos[8].path };
                stage.view().setMarked(marked);
                stage.view().editTags(marked);
            } },
        // The notice of a replacement, short and wrapped to its two lines.
        { QStringLiteral("gallery-replacement-notice"), nullptr,
            [](ScreenStage &) {
                return noticeOnCanvas(
                    QStringLiteral("IMG_0012.CR3 换入 · IMG_0011.CR3 换出 · 本组已留 2 张"));
            } },
        { QStringLiteral("gallery-replacement-notice-long"), nullptr,
            [](ScreenStage &) {
                return noticeOnCanvas(
                    QStringLiteral("仪式-交换戒指-特写-第二机位-0012.CR3 换入 · "
                                   "仪式-交换戒指-特写-第二机位-0011.CR3 换出 · "
                                   "当前对比已留 3 张，另有 2 张待复核的相似画面仍在本组中等待决定"));
            } },
    };
}
