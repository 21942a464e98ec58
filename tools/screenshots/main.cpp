// page-screenshots OUT [NAME...]: shows each page state (all of them, or those named) in the program's
// window at 1200 × 820 and at 980 × 690 and saves each as OUT/<state>-<width>x<height>.png. Run by
// tools/screenshots.sh on a private X server.
#include "CommandLine.h"
#include "ScreenStage.h"

#include "shell/QtTranslations.h"
#include "shell/WindowLook.h"
#include "shell/Workbench.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// The window as the photographer sees it: with the sheet it shows over it, centred, and the menus open
// over it where they stand.
QPixmap windowPicture(QWidget &window)
{
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    // A menu opened from a sheet moves with it from where the sheet stands to where it is drawn.
    QPoint sheetShift;
    for (QDialog *sheet : window.findChildren<QDialog *>()) {
        if (!sheet->isVisible() || !sheet->isWindow())
            continue;
        QRect place(QPoint(0, 0), sheet->size());
        place.moveCenter(window.rect().center());
        painter.fillRect(window.rect(), QColor(0, 0, 0, 90));
        painter.drawPixmap(place.topLeft(), sheet->grab());
        sheetShift = place.topLeft() - window.mapFromGlobal(sheet->pos());
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu *>(top) && top->isVisible()) {
            const bool overSheet
                = top->parentWidget() && qobject_cast<QDialog *>(top->parentWidget()->window());
            painter.drawPixmap(
                window.mapFromGlobal(top->pos()) + (overSheet ? sheetShift : QPoint()), top->grab());
        }
    }
    return picture;
}

// Closes the menus a state opened.
void closeMenus()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorvani"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/sorvani.png")));
    applyWindowLook(application);
    installQtChinese(application);
    const CommandLine::Grammar grammar { .usage = QStringLiteral("page-screenshots OUT [STATE...]"),
        .minimum = 1 };
    const std::optional<CommandLine::Arguments> read
        = CommandLine::parse(application.arguments().mid(1), grammar);
    if (!read)
        return CommandLine::usageError(grammar);
    const QDir out(read->positional.first());
    QDir().mkpath(out.path());
    const QStringList only = read->positional.mid(1);

    int failures = 0;
    for (const ScreenState &state : screenStates()) {
        if (!only.isEmpty() && !only.contains(state.name))
            continue;
        ScreenStage stage;
        if (state.part) {
            const std::unique_ptr<QWidget> part(state.part(stage));
            part->show();
            settle();
            part->resize(part->width(),
                part->hasHeightForWidth() ? part->heightForWidth(part->width()) : part->sizeHint().height());
            settle();
            const QString file
                = out.filePath(QStringLiteral("%1-%2w.png").arg(state.name).arg(part->width()));
            if (part->grab().save(file))
                std::printf("%s\n", qPrintable(file));
            else
                ++failures;
            continue;
        }
        state.enter(stage);
        for (const QSize size :
            { QSize(Workbench::defaultWidth, Workbench::defaultHeight), QSize(980, 690) }) {
            closeMenus();
            stage.window().resize(size);
            settle();
            if (state.open) {
                state.open(stage);
                settle();
            }
            const QString file = out.filePath(
                QStringLiteral("%1-%2x%3.png").arg(state.name).arg(size.width()).arg(size.height()));
            if (!windowPicture(stage.window()).save(file)) {
                std::fprintf(stderr, "page-screenshots: could not save %s\n", qPrintable(file));
                ++failures;
                continue;
            }
            std::printf("%s\n", qPrintable(file));
        }
    }
    return failures == 0 ? 0 : 1;
}
