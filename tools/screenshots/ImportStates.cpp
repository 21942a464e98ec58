/*
 * Runs folder imports through the desk, one split into a project per subfolder and one kept whole,
 * with both states ending once the desk is no longer busy.
 */
#include "PageStates.h"

#include "workspace/Desk.h"

namespace {

// Imports the locations as the folder panel does and waits for the confirmation.
void prepare(ScreenStage &stage, const QList<QString> &folders, bool split)
{
    QList<QUrl> urls;
    for (const QString &folder : folders)
        urls.append(QUrl::fromLocalFile(folder));
    stage.desk().install(urls, split, false);
    ScreenStage::waitUntil([&] { return !stage.desk().busy(); });
}

} // namespace

QList<ScreenState> importStates()
{
    return {
        { QStringLiteral("import-split"),
            [](ScreenStage &stage) {
                const QString parent
                    = stage.sourceFolder(QStringLiteral("2024 婚礼季 · 上海与杭州的六场婚礼全天跟拍"), 4);
                // The last part of the parent's path leads each name, which nests the six folders
                // inside it; their second arguments run 40, 80 and so on up to 240.
                for (int i = 1; i <= 6; ++i)
                    stage.sourceFolder(parent.section(u'/', -1)
                            + QStringLiteral("/0%1 王先生与李女士婚礼 仪式与晚宴").arg(i),
                        40 * i);
                prepare(stage, { parent }, true);
            } },
        { QStringLiteral("import-single"),
            [](ScreenStage &stage) {
                prepare(stage, { stage.sourceFolder(QStringLiteral("2024-06-02 林小姐个人写真 外滩"), 286) },
                    false);
            } },
    };
}
