#include "pages/PublishStudioCard.h"

#include "shell/Colors.h"

namespace {

EntryTileFace studioFace()
{
    return {
        .symbol = QStringLiteral("square.and.arrow.up.on.square"),
        .symbolSize = 21,
        .accent = Colors::mint(),
        .chip = QStringLiteral("一键多平台出片"),
        .title = QStringLiteral("发布台"),
        .description = QStringLiteral("成片一键按平台裁切、加水印、去 GPS、批量压缩与实时预览。"),
        .tags = { QStringLiteral("小红书 3:4"), QStringLiteral("朋友圈 4:5"), QStringLiteral("抖音 9:16"),
            QStringLiteral("人脸防切头") },
    };
}

} // namespace

PublishStudioCard::PublishStudioCard(Desk &desk, QWidget *parent)
    : EntryTile(studioFace(), parent)
    , m_desk(desk)
{
    setObjectName(QStringLiteral("publish-studio-card"));
    setAccessibleName(QStringLiteral("发布台"));
    connect(this, &QAbstractButton::clicked, this, [this] { setShowing(true); });
}

void PublishStudioCard::setShowing(bool showing)
{
    if (showing == m_showing)
        return;
    m_showing = showing;
    emit showingChanged();
}
