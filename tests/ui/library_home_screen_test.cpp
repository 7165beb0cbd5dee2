#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/dua_repository.h"
#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "desktop_view_assets.h"
#include "drawn_contrast.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "library_screen_test.h"
#include "phone_screen_test.h"
#include "quick_view_harness.h"
#include "quran/quran_fixture_pack.h"
#include "ui/core/app_theme.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/root_providers.h"
#include "ui/features/content/view_models/phone_library_home_navigator.h"
#include "utils/service_locator.h"

namespace {

// The du'a categories screen opens onto no categories.
class NoDuas : public DuaRepository {
public:
    NoDuas() : DuaRepository(nullptr) {}
    QCoro::Task<QList<DuaCategory>> fetchDuaCategories() override { co_return QList<DuaCategory>(); }
};

// The hub in the phone's navigator, as the home's "Library" action opens it,
// with the haptics recorded and every section still a placeholder.
class LibraryHomeScreenTest : public LibraryScreenTest {
protected:
    void registerServices() override
    {
        // The bookmarks the hub's action opens, and the library's navigator.
        registerLibraryServices();
        sl.registerLazySingleton<DuaRepository>([]() { return std::make_shared<NoDuas>(); });
        // The Quran home the hub opens reads these.
        sl.registerLazySingleton<QuranRepository>([this]() { return std::make_shared<QuranRepository>(quran.pack); });
        sl.registerLazySingleton<QuranReadingRepository>([]() {
            return std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(),
                                                            SystemClock::instance());
        });
    }

    InstalledQuranFixture quran;
};

} // namespace

TEST_F(LibraryHomeScreenTest, EachCardAndActionTicksThenOpensItsScreenAndTheHubReadsAgainOnReturn)
{
    open(QStringLiteral("LibraryHomeScreen"), true);
    QQuickItem *hub = nav().currentPage();
    EXPECT_FALSE(shown("headerBackButton")) << "nothing to go back to";
    EXPECT_FALSE(shown("continueReadingCard"));

    const QList<std::pair<QString, QString>> taps{
        {"quranCard", "QuranSurahListScreen"}, {"hadithCard", "HadithsScreen"},
        {"duasCard", "DuasScreen"},            {"seerahCard", "SeerahOverviewScreen"},
        {"booksCard", "BooksLibraryScreen"},   {"libraryBookmarksAction", "BookmarksScreen"},
        {"librarySearchAction", "SearchResultsScreen"}};
    for (const auto &[name, route] : taps) {
        SCOPED_TRACE(name.toStdString());
        const qsizetype ticks = haptics->played().size();
        ASSERT_TRUE(shown(name));
        harness.click(item(name));
        settle();
        EXPECT_EQ(nav().currentRoute(), route);
        ASSERT_EQ(haptics->played().size(), ticks + 1);
        EXPECT_EQ(haptics->played().last(), HapticKind::Light);
        // Another screen stored a reading position while it was open.
        if (route == QLatin1String("SeerahOverviewScreen")) {
            preferences.setString(QStringLiteral("last_read_surah"), QStringLiteral("Al-Kahf"));
            preferences.setInt(QStringLiteral("last_read_chapter"), 5);
        }
        EXPECT_TRUE(nav().back());
        settle();
        EXPECT_EQ(nav().currentPage(), hub);
    }
    EXPECT_TRUE(shown("continueReadingCard"));
    EXPECT_EQ(item("continueTitle")->property("text").toString(), "Al-Kahf · Ayah 5");
    harness.click(item("continueReadingCard"));
    settle();
    EXPECT_EQ(nav().currentRoute(), "QuranSurahListScreen");
}

TEST_F(LibraryHomeScreenTest, OpenedOverAnotherPageItHasABackButtonThatLeaves)
{
    open(QStringLiteral("LibraryHomeScreen"), true);
    open(QStringLiteral("LibraryHomeScreen"), false);
    ASSERT_EQ(nav().depth(), 2);
    ASSERT_TRUE(shown("headerBackButton"));
    harness.click(item("headerBackButton"));
    settle();
    EXPECT_EQ(nav().depth(), 1);
    EXPECT_FALSE(shown("headerBackButton"));
}

// A card's words may lie on any shade of its gradient (the subtitle wraps
// towards the far corner at larger sizes), so they read at 4.5:1 on both of
// its ends, through the scrim where the card puts one behind them; the
// Quran card's shades follow the theme.
TEST_F(LibraryHomeScreenTest, EveryCardsWordsReadOnEveryShadeOfItsGradientInEveryTheme)
{
    open(QStringLiteral("LibraryHomeScreen"), true);
    ThemeProvider &theme = *providers.themeProvider();
    for (const AppTheme &colors : AppThemes::all()) {
        theme.setColorThemeById(colors.id);
        for (const bool dark : {false, true}) {
            theme.setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
            for (const char *key : {"quran", "hadith", "duas", "seerah", "books"}) {
                const QString card = QString::fromLatin1(key) + "Card";
                const QVariantList shades = item(card)->property("colors").toList();
                QQuickItem *scrim = item(card + "Scrim");
                const QColor behind = scrim->isVisible() ? scrim->property("color").value<QColor>() : QColor(Qt::transparent);
                for (const QVariant &end : {shades.first(), shades.last()}) {
                    const QColor fill = ColorMath::over(behind, end.value<QColor>());
                    for (const QString &words : {card + "Title", card + "Subtitle"}) {
                        EXPECT_GE(drawnContrast(item(words), fill), ColorMath::kReadableContrast)
                            << colors.id.toStdString() << (dark ? " dark: " : " light: ") << words.toStdString()
                            << " in " << drawnTextColor(item(words), fill).name().toStdString() << " on "
                            << fill.name().toStdString();
                    }
                }
            }
        }
    }
}

TEST_F(LibraryHomeScreenTest, Screenshots)
{
    open(QStringLiteral("LibraryHomeScreen"), true);
    shots(QStringLiteral("library-home"));
    preferences.setString(QStringLiteral("last_read_surah"), QStringLiteral("Al-Baqarah"));
    preferences.setInt(QStringLiteral("last_read_chapter"), 255);
    open(QStringLiteral("LibraryHomeScreen"), true);
    ASSERT_TRUE(shown("continueReadingCard"));
    shots(QStringLiteral("library-home-continue"));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(LibraryHomeScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    preferences.setString(QStringLiteral("last_read_surah"), QStringLiteral("Al-Baqarah"));
    preferences.setInt(QStringLiteral("last_read_chapter"), 255);
    sweep({{"LibraryHomeScreen", [this] { open(QStringLiteral("LibraryHomeScreen"), true); }}});
}
