/*
 * Lays out the start page's top row and links its buttons to the rest of the window: two set flags
 * on `MainView`, one navigates `Desk`. The update button is made once, then shown, hidden or
 * relabelled by `showUpdate` as the view's offer changes. The icon's shadow is only described
 * here, since it falls outside the icon; the page fetches it through the getters and paints it.
 */
#include "pages/HomeHeader.h"

#include "shell/PlainLabel.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/MainView.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 44;
constexpr double iconCorner = 11;

// The application's own icon, clipped to a rounded square. Decorative: no focus, no accessible text.
class ApplicationIcon : public QWidget {
public:
    ApplicationIcon()
    {
        setFixedSize(iconSide, iconSide);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), iconCorner, iconCorner);
        painter.setClipPath(clip);
        // Asking for the pixmap at the screen's scale keeps it sharp: at scale 2 the 44-unit
        // square is 88 pixels wide. QIcon may return a smaller one, which is then stretched to the
        // full square.
        const double scale = devicePixelRatioF();
        painter.drawPixmap(rect(), QApplication::windowIcon().pixmap(size(), scale));
    }
};

} // namespace

HomeHeader::HomeHeader(MainView &view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_icon(new ApplicationIcon)
    , m_iconShadow(QColor::fromRgbF(0, 0, 0, 0.42f), 8, QPointF(0, 3), iconCorner)
    , m_update(new ActionButton(QString()))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(plainLabel(QStringLiteral("Sorvani"), systemFont(26, QFont::Bold), Colors::ink()));
    names->addWidget(plainLabel(
        QStringLiteral("智能选片与多平台发布工作台"), textFont(TextStyle::callout), Colors::muted()));
    row->addLayout(names);
    row->addStretch(1);

    m_update->setObjectName(QStringLiteral("home-update"));
    m_update->setSymbol(QStringLiteral("arrow.down.circle.fill"));
    connect(m_update, &QAbstractButton::clicked, this, [this] { m_view.setShowingUpdateSheet(true); });
    // A hidden widget takes no room in the layout, and as this button is the leftmost of the
    // three, the other two stay put when it comes and goes.
    row->addWidget(m_update, 0, Qt::AlignVCenter);

    auto *feedback = new ActionButton(QStringLiteral("提意见"));
    feedback->setSymbol(QStringLiteral("bubble.left.and.text.bubble.right"));
    connect(feedback, &QAbstractButton::clicked, this, [this] { m_view.setShowingFeedback(true); });
    row->addWidget(feedback, 0, Qt::AlignVCenter);

    auto *library = new ActionButton(QStringLiteral("打开项目库"));
    library->setSymbol(QStringLiteral("rectangle.stack"));
    connect(
        library, &QAbstractButton::clicked, this, [this] { m_view.desk().navigate(DeskRoute::library()); });
    row->addWidget(library, 0, Qt::AlignVCenter);

    connect(&view, &MainView::availableUpdateChanged, this, &HomeHeader::showUpdate);
    // The signal reports later changes only; this call shows an offer known before the header was
    // made.
    showUpdate();
}

void HomeHeader::showUpdate()
{
    const std::optional<AppUpdateInfo> &update = m_view.availableUpdate();
    // Version 1.4.0 reads "新版本 v1.4.0". Without an offer the old text stays on the hidden button.
    if (update)
        m_update->setText(QStringLiteral("新版本 v") + update->latestVersion);
    m_update->setVisible(update.has_value());
}
