#pragma once

// What the benchmarks that build and paint window parts share: the application they run in.

#include "shell/WindowLook.h"

#include <QApplication>
#include <QEvent>

// The application of a window benchmark: offscreen unless QT_QPA_PLATFORM names a platform, in the
// program's look.
class WindowBenchApplication : public QApplication {
public:
    WindowBenchApplication(int &argc, char **argv)
        : QApplication(offscreenUnlessNamed(argc), argv)
    {
        applyWindowLook(*this);
    }

private:
    // Chooses the platform before the application starts and hands `argc` on.
    static int &offscreenUnlessNamed(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

// Runs the turn that follows an edit (the views' updates and the layouts they post), then paints what they
// asked to repaint, as the window's next frame would: the dirty regions only, not the whole window.
inline void paintPending()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}
