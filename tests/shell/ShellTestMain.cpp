#include "shell/QtTranslations.h"
#include "shell/WindowLook.h"

#include <QApplication>

#include <gtest/gtest.h>

// The window's tests run offscreen unless the caller names a platform, in the program's look and with Qt's
// own words in Chinese, as the program starts.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    applyWindowLook(application);
    installQtChinese(application);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
