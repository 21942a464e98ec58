#include <QCoreApplication>

#include <gtest/gtest.h>

// The controller needs an event loop but no display.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
