#include "PageStates.h"

#include "publish/PublishStudioModel.h"
#include "publish/ui/PublishSourcePanel.h"

#include <functional>

namespace {

// The panel's height in the studio's window: the window less its header and footer.
constexpr int panelHeight = 520;

// The source panel alone at its size, on a model of its own that `prepare` fills.
ScreenState part(const QString &name, std::function<void(PublishStudioModel &model)> prepare)
{
    return { name, nullptr, [prepare](ScreenStage &stage) -> QWidget * {
                auto *model = new PublishStudioModel;
                auto *panel = new PublishSourcePanel(*model, stage.view());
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
        PublishSource source {
            QStringLiteral("/photos/2024-05-18 婚礼/精选/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), {}
        };
        if (i % 3 == 1)
            source.faces = { { 0.4, 0.5, 0.2, 0.2 } };
        sources.append(source);
    }
    sources[5].path = QStringLiteral(
        "/photos/2024-05-18 婚礼/精选/2024-05-18 张先生与李女士的婚礼 仪式 交换戒指 近景 IMG_0006.jpg");
    model.addSources(sources);
    model.setSelectedSourceID(model.sources()[3].path);
}

} // namespace

QList<ScreenState> publishStates()
{
    return {
        part(QStringLiteral("publish-sources-empty"), [](PublishStudioModel &) {}),
        part(QStringLiteral("publish-sources-dragging"),
            [](PublishStudioModel &model) { model.setDragging(true); }),
        part(QStringLiteral("publish-sources-40"), forty),
    };
}
