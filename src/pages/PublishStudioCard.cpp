/*
 * A tile whose single flag says whether its sheet is shown. A click sets the flag, the binding
 * reads it on each change signal, and the binding's last callback clears it again.
 */
#include "pages/PublishStudioCard.h"

#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/SheetBinding.h"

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

PublishStudioCard::PublishStudioCard(MainView &view, PublishStudioFactory studio, QWidget *parent)
    : EntryTile(studioFace(), parent)
    , m_desk(view.desk())
{
    setObjectName(QStringLiteral("publish-studio-card"));
    setAccessibleName(QStringLiteral("发布台"));
    connect(this, &QAbstractButton::clicked, this, [this] { setShowing(true); });
    if (!studio)
        return;
    // The factory is moved into the callback, so the null test has to come first. The view is held
    // by reference and must outlive this card.
    auto *presentation = new SheetBinding(
        *this, [this] { return m_showing ? std::optional(QStringLiteral("shown")) : std::nullopt; },
        [&view, studio = std::move(studio)] { return studio(view); }, [this] { setShowing(false); });
    presentation->follow(this, &PublishStudioCard::showingChanged);
}

void PublishStudioCard::setShowing(bool showing)
{
    // Repeating the present value emits nothing, which keeps a close reported twice from
    // signalling twice.
    if (showing == m_showing)
        return;
    // Stored before the signal, because the binding's first callback reads it in response.
    m_showing = showing;
    emit showingChanged();
}
