#include "shell/Workbench.h"

#include "model/UserSettings.h"
#include "shell/MainView.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QSettings>
#include <QShortcut>

namespace {
const QString geometryKey = QStringLiteral("workbench/geometry");
}

Workbench::Workbench(FolderOpenDelegate &folders, DeskServices services)
    : m_view(new MainView(folders, std::move(services)))
{
    setObjectName(QStringLiteral("workbench"));
    setWindowTitle(QStringLiteral("Sorvani"));
    setCentralWidget(m_view);

    const QByteArray geometry
        = QSettings(userSettingsFile(), QSettings::IniFormat).value(geometryKey).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(defaultWidth, defaultHeight);

    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

void Workbench::raiseToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Workbench::closeEvent(QCloseEvent *event)
{
    QSettings(userSettingsFile(), QSettings::IniFormat).setValue(geometryKey, saveGeometry());
    event->accept();
}
