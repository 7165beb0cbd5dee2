#include <QGuiApplication>
#include <gtest/gtest.h>

// Views need a QGuiApplication for the whole run. Tests render offscreen
// unless a platform is chosen explicitly (Xvfb runs set xcb).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
