#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include "quick_view_harness.h"

namespace {

// Every QML file of the application's module, both editions' screens and
// everything they are made of.
QStringList moduleFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/Miqvera"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

// Each file is compiled once by an engine set up as the application's is: an
// import that cannot be resolved here (a QML module the machine lacks) fails
// its file, as it would fail the screen the moment it opened.
TEST(QmlFiles, EveryFileOfBothEditionsLoads)
{
    QuickViewHarness harness;
    QQmlEngine &engine = *harness.window()->engine();
    const QStringList files = moduleFiles();
    ASSERT_GT(files.size(), 300) << "the module's files were not found";
    ASSERT_TRUE(files.contains(QStringLiteral(":/Miqvera/app/PhoneMain.qml")));
    ASSERT_TRUE(files.contains(QStringLiteral(":/Miqvera/app/DesktopMain.qml")));

    QStringList failures;
    for (const QString &file : files) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file), QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(QTest::qWaitFor([&component] { return !component.isLoading(); }));
        if (component.isError())
            failures << component.errorString().trimmed();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << files.size() << " files do not load:\n"
                                    << failures.join('\n').toStdString();
}
