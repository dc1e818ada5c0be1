#include <QApplication>
#include <gtest/gtest.h>

#include "project/projectdriver.h"

int main(int argc, char **argv)
{
    // Test discovery and plain runs have no display here: default to the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (isProjectDriverCall(argc, argv))
        return runProjectDriver(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
