/*
 * Checks how the home presentation choice is read from and written to the shared Preferences
 * store. The fixture gives each test its own SQLite file, and the tests go through HomeVariant's
 * static calls and its change signal.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "preferences/preferences.h"
#include "providers/home_variant.h"
#include "sqlite/sqlite_database.h"

namespace {

class HomeVariantTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(path());
        Preferences::setShared(preferences.get());
        HomeVariant::resetForTests();
    }
    // The shared pointer has to be cleared here, because the fixture destroys preferences right
    // afterwards.
    void TearDown() override
    {
        HomeVariant::resetForTests();
        Preferences::setShared(nullptr);
    }
    QString path() const { return folder.filePath("preferences.sqlite"); }

    // Declared before preferences so that it is destroyed after it, and the folder outlives the
    // store that uses it.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
};

} // namespace

TEST_F(HomeVariantTest, TheStoredChoiceIsUsedUnchanged)
{
    EXPECT_EQ(HomeVariant::getPresentation(), "immersive");
    for (const char *stored : {"calm", "sky"}) {
        HomeVariant::resetForTests();
        preferences->setString("home_presentation", stored);
        EXPECT_EQ(HomeVariant::getPresentation(), stored);
    }
}

TEST_F(HomeVariantTest, AChoiceIsStoredBeforeListenersHearOfIt)
{
    HomeVariant &variant = HomeVariant::instance();
    QStringList storedWhenNotified;
    // Its destruction ends the connection before the captured list goes away.
    QObject context;
    QObject::connect(&variant, &HomeVariant::presentationChanged, &context, [&]() {
        storedWhenNotified << preferences->getString("home_presentation").value_or(QString());
    });
    HomeVariant::setPresentation("calm");
    HomeVariant::setPresentation("calm");
    // A single entry proves two rules: the store already held the choice when the signal came, and
    // repeating the same choice sent none.
    EXPECT_EQ(storedWhenNotified, QStringList{"calm"});
    EXPECT_EQ(variant.presentation(), "calm");
}

TEST_F(HomeVariantTest, AStoreThatCannotWriteFailsTheCallerAndKeepsTheValue)
{
    QSignalSpy spy(&HomeVariant::instance(), &HomeVariant::presentationChanged);
    SqliteDatabase(path()).exec("DROP TABLE preferences");
    EXPECT_THROW(HomeVariant::setPresentation("calm"), PreferencesError);
    EXPECT_EQ(HomeVariant::getPresentation(), "immersive");
    EXPECT_EQ(spy.count(), 0);
}
