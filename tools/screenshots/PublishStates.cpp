/*
 * Builds the publishing screens in two ways: the source panel alone on a model of its own, or the
 * whole studio opened by clicking its card on the home page. In both, a `prepare` callback fills
 * the model through its public setters. The studio states first reset the settings and the output
 * folder, then run `prepare`, then wait for the preview, and a separate later callback scrolls the
 * settings column. Their pictures come from the stage's scanned project, while the panel's list of
 * forty is made up of paths alone.
 */
#include "PageStates.h"

#include "model/FilePath.h"
#include "pages/HomePage.h"
#include "pages/PublishStudioCard.h"
#include "pages/RuleField.h"
#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishSettingsPanel.h"
#include "publish/ui/PublishSourcePanel.h"
#include "publish/ui/PublishStudioSheet.h"
#include "publish/ui/PublishWatermarkSection.h"
#include "shell/MainView.h"
#include "shell/WorkArea.h"
#include "shell/Workbench.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollArea>

#include <functional>

namespace {

// The panel's height in the studio's window: the window less its header and footer.
constexpr int panelHeight = 520;

// The source panel alone at its size, on a model of its own that `prepare` fills.
ScreenState part(const QString &name, std::function<void(PublishStudioModel &model)> prepare)
{
    // No enter step is needed, so the second member is null and the third builds the widget.
    // `prepare` is captured by value because the callback runs after this function has returned.
    return { name, nullptr, [prepare](ScreenStage &stage) -> QWidget * {
                auto *model = new PublishStudioModel;
                auto *panel = new PublishSourcePanel(*model, stage.view());
                // The panel is built on a reference to the model, so the model has to exist first
                // and live as long as the panel. As a child object it is deleted by the panel's
                // base destructor, after the panel's own destructor has run.
                model->setParent(panel);
                panel->setFixedHeight(panelHeight);
                prepare(*model);
                return panel;
            } };
}

// Forty pictures of a wedding, some with faces, one with a long name; the fourth picked.
void forty(PublishStudioModel &model)
{
    QList<PublishSource> sources;
    for (int i = 1; i <= 40; ++i) {
        // The number is padded to four digits, so 7 gives "IMG_0007.jpg".
        PublishSource source {
            QStringLiteral("/photos/2024-05-18 婚礼/精选/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), {}
        };
        // True for 1, 4, 7 and so on up to 40, which gives 14 pictures with one face box each.
        if (i % 3 == 1)
            source.faces = { { 0.4, 0.5, 0.2, 0.2 } };
        sources.append(source);
    }
    // Index 5 is the sixth picture, IMG_0006. It has no face box, since 6 % 3 is 0.
    sources[5].path = QStringLiteral(
        "/photos/2024-05-18 婚礼/精选/2024-05-18 张先生与李女士的婚礼 仪式 交换戒指 近景 IMG_0006.jpg");
    model.addSources(sources);
    // A source is identified by its path, which is read back from the model, so the sources must
    // have been added before this.
    model.setSelectedSourceID(model.sources()[3].path);
}

// The studio opened from the home page's card; null when it did not open.
PublishStudioSheet *openStudio(ScreenStage &stage)
{
    auto *home = qobject_cast<HomePage *>(stage.view().workArea().page());
    if (!home)
        return nullptr;
    home->studioCard()->click();
    PublishStudioSheet *sheet = nullptr;
    // The sheet is looked up again on every poll, since it may not exist right after the click. A
    // sheet that exists but is still hidden does not end the wait.
    ScreenStage::waitUntil([&] {
        sheet = stage.window().findChild<PublishStudioSheet *>();
        return sheet && sheet->isVisible();
    });
    return sheet;
}

// Three of the stage's scanned pictures, with the face boxes the scan found: two portraits and a still.
QList<PublishSource> threeSources(ScreenStage &stage)
{
    const QString root = stage.scannedProject().root.toLocalFile();
    QList<PublishSource> sources;
    for (const QString &name : { QStringLiteral("astronaut.jpg"), QStringLiteral("group-small-faces-1.jpg"),
             QStringLiteral("coffee.jpg") }) {
        PublishSource source { QDir(root).filePath(name), {} };
        // The boxes come from the scan's result, so they match the picture's real content, unlike
        // the made-up box in `forty`.
        for (const Face &face : stage.scannedPhoto(name).faces)
            source.faces.append({ face.x, face.y, face.w, face.h });
        sources.append(source);
    }
    return sources;
}

// A small logo with transparency, as a studio would have one.
QString logoFile(ScreenStage &stage)
{
    const QString path
        = QDir(stage.sourceFolder(QStringLiteral("品牌"), 0)).filePath(QStringLiteral("工作室标识.png"));
    QImage logo(360, 120, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be filled before anything is drawn with
    // blending.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(8, 8, 104, 104));
    // `fillRect` takes its own colour and ignores the brush set above. An alpha of 230 is about 90
    // % opaque, and the 170 of the lower bar about 67 %.
    painter.fillRect(QRectF(130, 30, 220, 22), QColor(255, 255, 255, 230));
    painter.fillRect(QRectF(130, 68, 150, 16), QColor(255, 255, 255, 170));
    // Painting is ended before the image is saved, so the painter is no longer active on it.
    painter.end();
    logo.save(path, "PNG");
    return path;
}

// The studio over the home page, its model prepared by `prepare` from the default settings; the preview
// waited for when it has a source. `scrolledTo`, when set, names what the settings column is scrolled to.
ScreenState studio(const QString &name,
    std::function<void(ScreenStage &stage, PublishStudioModel &model)> prepare, bool holdRun = false,
    std::function<QWidget *(PublishStudioSheet &sheet)> scrolledTo = nullptr)
{
    return { name,
        [prepare, holdRun](ScreenStage &stage) {
            // Assigned in every studio state, false included, so that a hold set by an earlier
            // state does not carry over to this one.
            stage.holdPublishRun = holdRun;
            PublishStudioSheet *sheet = openStudio(stage);
            if (!sheet)
                return;
            PublishStudioModel &model = sheet->model();
            // Each state starts from the default settings, whatever an earlier one stored.
            model.setSettings(PublishSettings());
            model.setOutputRoot(
                QUrl::fromLocalFile(QDir(stage.sourceFolder(QStringLiteral("发布"), 0)).path()));
            prepare(stage, model);
            // Without sources there is no picture to preview, so the wait is skipped. It is also
            // skipped during a run, which is why a state that starts a held run waits for the
            // preview itself.
            if (!model.sources().isEmpty() && !model.running())
                ScreenStage::waitUntil([&] { return !model.previewImage().isNull(); });
        },
        nullptr,
        [scrolledTo](ScreenStage &stage) {
            // The sheet is looked up afresh because the enter callback hands nothing on. If the
            // studio did not open, or no target was given, the column stays where it is.
            PublishStudioSheet *sheet = stage.window().findChild<PublishStudioSheet *>();
            if (sheet && scrolledTo)
                sheet->settingsArea()->ensureWidgetVisible(scrolledTo(*sheet), 0, 0);
        } };
}

QWidget *watermarkSection(PublishStudioSheet &sheet)
{
    return sheet.settingsPanel()->watermark();
}

// Changes a copy of the current settings and hands it back whole, so fields that `change` leaves
// alone keep their values and the model receives all edits in one call.
void editSettings(PublishStudioModel &model, const std::function<void(PublishSettings &)> &change)
{
    PublishSettings settings = model.settings();
    change(settings);
    model.setSettings(settings);
}

} // namespace

QList<ScreenState> publishStates()
{
    return {
        part(QStringLiteral("publish-sources-empty"), [](PublishStudioModel &) {}),
        part(QStringLiteral("publish-sources-dragging"),
            [](PublishStudioModel &model) { model.setDragging(true); }),
        part(QStringLiteral("publish-sources-40"), forty),
        studio(QStringLiteral("publish-studio-empty"), [](ScreenStage &, PublishStudioModel &) {}),
        studio(QStringLiteral("publish-studio-faces"),
            [](ScreenStage &stage, PublishStudioModel &model) { model.addSources(threeSources(stage)); }),
        studio(
            QStringLiteral("publish-studio-blur-logo"),
            [](ScreenStage &stage, PublishStudioModel &model) {
                model.addSources(threeSources(stage));
                // The last source is coffee.jpg, the still, going by the order in `threeSources`.
                model.setSelectedSourceID(model.sources().last().path);
                const QString logo = logoFile(stage);
                editSettings(model, [&](PublishSettings &settings) {
                    settings.fit = PublishFit::blur;
                    // Adds to the default targets, whereas the text state below replaces the whole
                    // set with a single one.
                    settings.targets.insert(PublishTarget::douyin916);
                    settings.watermark.kind = WatermarkConfig::Kind::image;
                    settings.watermark.imagePath = logo;
                    settings.watermark.anchor = PublishAnchor::topLeft;
                });
                // Comes after the settings are edited, so the target is already among the chosen
                // ones when it is previewed.
                model.setPreviewTarget(PublishTarget::douyin916);
            },
            false, watermarkSection),
        studio(
            QStringLiteral("publish-studio-text"),
            [](ScreenStage &stage, PublishStudioModel &model) {
                model.addSources(threeSources(stage));
                model.setProjectName(QStringLiteral("2024 春日人像"));
                editSettings(model, [](PublishSettings &settings) {
                    settings.fit = PublishFit::fit;
                    settings.targets = { PublishTarget::xhs11 };
                    settings.watermark.kind = WatermarkConfig::Kind::text;
                    settings.watermark.text = QStringLiteral("© 晴川影像");
                    settings.watermark.anchor = PublishAnchor::center;
                    settings.watermark.scale = 0.3;
                });
            },
            false,
            [](PublishStudioSheet &sheet) -> QWidget * { return sheet.settingsPanel()->namingField(); }),
        studio(
            QStringLiteral("publish-studio-running"),
            [](ScreenStage &stage, PublishStudioModel &model) {
                model.addSources(threeSources(stage));
                // The preview has to be there before the run starts, because `studio` does not
                // wait for it once the model is running.
                ScreenStage::waitUntil([&] { return !model.previewImage().isNull(); });
                model.start();
            },
            true),
        studio(QStringLiteral("publish-studio-failures"),
            [](ScreenStage &stage, PublishStudioModel &model) {
                QList<PublishSource> sources = threeSources(stage);
                const QString broken = QDir(stage.sourceFolder(QStringLiteral("损坏"), 0))
                                           .filePath(QStringLiteral("IMG_0999 导出时已损坏的文件.jpg"));
                // Plain text under a .jpg name: the file exists and can be read, but does not
                // decode as a picture. It joins three good pictures, so the run has both kinds to
                // deal with.
                QFile file(broken);
                if (file.open(QIODevice::WriteOnly))
                    file.write("not a picture");
                file.close();
                sources.append({ broken, {} });
                model.addSources(sources);
                model.start();
                // The run is not held in this state, so it can go to its end and leave its
                // failures to be shown.
                ScreenStage::waitUntil([&] { return !model.running(); });
            }),
    };
}
