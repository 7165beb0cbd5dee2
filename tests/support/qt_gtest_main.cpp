#include <QGuiApplication>
#include <QScopeGuard>
#include <QThreadPool>
#include <gtest/gtest.h>

// Views need a QGuiApplication for the whole run. Tests render offscreen
// unless a platform is chosen explicitly (Xvfb runs set xcb).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    // Work left on the shared pool (the application's font lookups made
    // ahead, AppFonts::finishAside) ends before the application object does.
    const auto poolEndsFirst = qScopeGuard([] { QThreadPool::globalInstance()->waitForDone(); });
    return RUN_ALL_TESTS();
}
