/*
 * Stacks a masthead, a divider and the current page, and keeps that page in step with the desk.
 * Three desk signals lead to one routing step, which asks `pageFor` for a decision and rebuilds
 * only when the page kind changes. A rebuild deletes the old container, makes the page through its
 * registered factory and wraps it as its kind needs. Sheets are made on request from a second set
 * of factories.
 */
#include "shell/WorkArea.h"

#include "shell/Colors.h"
#include "shell/Divider.h"
#include "shell/MainView.h"
#include "shell/Scrolling.h"
#include "shell/SheetHost.h"
#include "shell/UnfinishedSheet.h"
#include "shell/WorkAreaSheets.h"
#include "workspace/Desk.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Behind the home page: a glow of gold at 6 % from the top-leading corner fading into the canvas.
class HomeGlow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor glow = Colors::gold();
        glow.setAlphaF(0.06f);
        // The gold holds within 20 pixels of the corner and has faded out at 560, so the halfway
        // mix lies at 290. Beyond that the last colour continues.
        QRadialGradient gradient(QPointF(0, 0), 560, QPointF(0, 0), 20);
        gradient.setColorAt(0, glow);
        gradient.setColorAt(1, Colors::canvas());
        QPainter painter(this);
        // The glow is translucent, so it needs the canvas painted under it first.
        painter.fillRect(rect(), Colors::canvas());
        painter.fillRect(rect(), gradient);
    }
};

QWidget *onGlow(QScrollArea *area)
{
    auto *glow = new HomeGlow;
    auto *layout = new QVBoxLayout(glow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return glow;
}

} // namespace

WorkArea::WorkArea(MainView &view)
    : QWidget(&view)
    , m_view(view)
    , m_desk(view.desk())
    , m_layout(new QVBoxLayout(this))
    , m_masthead(new QWidget)
{
    m_sheetHost = new SheetHost(view, *this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_masthead->setObjectName(QStringLiteral("masthead"));
    m_layout->addWidget(m_masthead);

    QWidget *line = divider();
    line->setObjectName(QStringLiteral("divider"));
    m_layout->addWidget(line);

    connect(&m_desk, &Desk::routeChanged, this, &WorkArea::route);
    connect(&m_desk, &Desk::busyChanged, this, &WorkArea::route);
    connect(&m_desk, &Desk::jobChanged, this, &WorkArea::route);
    // No factory can be registered yet, so this first build shows an empty named page until
    // `setPageFactory` rebuilds it.
    route();
}

WorkArea::~WorkArea() = default;

void WorkArea::setPageFactory(PageKind kind, PageFactory factory)
{
    m_factories.insert(int(kind), std::move(factory));
    // Builds directly, because `route` would keep a page whose kind has not changed.
    if (m_routed && m_routed->kind == kind)
        build(*m_routed);
}

void WorkArea::setMasthead(QWidget *masthead)
{
    // The swap comes before the deletion so that the new widget takes the old one's place above
    // the divider. It must be a different widget from the current masthead, which is deleted next.
    m_layout->replaceWidget(m_masthead, masthead);
    delete m_masthead;
    m_masthead = masthead;
}

void WorkArea::setSheetFactory(Sheet sheet, SheetFactory factory)
{
    m_sheetFactories.insert(int(sheet), std::move(factory));
}

QDialog *WorkArea::makeSheet(Sheet sheet)
{
    if (const auto factory = m_sheetFactories.constFind(int(sheet)); factory != m_sheetFactories.cend())
        return (*factory)(m_view);
    QString title = sheetTitle(sheet);
    // Only the unfinished sheet uses this title. A request for 3 photos ends it in " · 缺 3 张",
    // after the moment's value or, without a moment, the sheet's own title.
    if (const std::optional<FillRequest> &fill = m_view.fillRequest(); sheet == Sheet::fill && fill)
        title = (fill->moment ? rawValue(*fill->moment) : title)
            + QStringLiteral(" · 缺 %1 张").arg(fill->count);
    return unfinishedSheet(title, sheetName(sheet));
}

// The presentations start with the first showing, each from the value it finds then.
void WorkArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again each time the widget is shown; the check keeps a single set of
    // presentations.
    if (!m_sheets)
        m_sheets = new WorkAreaSheets(m_view, *this);
}

void WorkArea::route()
{
    const RoutedPage routed = pageFor(m_desk.route(), m_desk.busyWork(), m_desk.scanFinished());
    // The same kind keeps its page, and with it whatever state the page holds. Only the progress
    // frame's width limit is updated, and a decision without a width leaves the previous limit in
    // place.
    if (m_routed && m_routed->kind == routed.kind) {
        if (m_progressFrame && routed.maxWidth)
            m_progressFrame->setMaximumWidth(*routed.maxWidth);
        m_routed = routed;
        return;
    }
    build(routed);
}

QWidget *WorkArea::makePage(PageKind kind)
{
    if (const auto factory = m_factories.constFind(int(kind)); factory != m_factories.cend())
        return (*factory)(m_view);
    auto *empty = new QWidget;
    empty->setObjectName(pageName(kind));
    return empty;
}

void WorkArea::build(const RoutedPage &routed)
{
    // From `setPageFactory` the argument is `m_routed` itself, so this may assign the value to
    // itself.
    m_routed = routed;
    delete m_container;
    // The frame lived inside the deleted container; clearing the pointer keeps `route` from
    // touching it while another kind is shown.
    m_progressFrame = nullptr;
    m_page = makePage(routed.kind);

    switch (routed.kind) {
    case PageKind::home:
        m_container = onGlow(verticalScroller(m_page));
        break;
    case PageKind::library:
    case PageKind::setup:
        m_container = verticalScroller(m_page);
        break;
    case PageKind::progress: {
        // Padded and at most its width wide, centred across the whole area.
        m_container = new QWidget;
        auto *rows = new QVBoxLayout(m_container);
        rows->setContentsMargins(0, 0, 0, 0);
        auto *columns = new QHBoxLayout;
        m_progressFrame = new QWidget;
        m_progressFrame->setObjectName(QStringLiteral("progress-frame"));
        m_progressFrame->setMaximumWidth(routed.maxWidth.value_or(progressWidth));
        auto *stack = new QVBoxLayout(m_progressFrame);
        stack->setContentsMargins(35, 35, 35, 35);
        stack->setSpacing(19);
        stack->addWidget(m_page);
        columns->addStretch(1);
        // The weight of 100 against 1 and 1 gives the frame nearly all the width until its maximum
        // stops it, and the sides then share the rest. In an area 1020 wide, a maximum of 800
        // leaves about 110 on each side.
        columns->addWidget(m_progressFrame, 100);
        columns->addStretch(1);
        // As tall as the area: the page centres its content, or lets its preview grid take the height.
        rows->addLayout(columns, 1);
        break;
    }
    case PageKind::review:
        m_container = m_page;
        break;
    }
    // Appended after the masthead and divider, with the only stretch in the column, so the page
    // takes the height they leave.
    m_layout->addWidget(m_container, 1);
}
