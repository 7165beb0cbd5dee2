/*
 * Checks the model behind the library hub: its continue card, the routes its cards open and its
 * table of sections. Preferences sit in a temporary folder and are installed as the shared store,
 * and a fake navigator records ticks and pushes in order. The model takes the stored reading
 * position when it is built and again when a page it opened is popped, so a test has to write
 * preferences before one of those moments.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fake_library_navigator.h"
#include "preferences/preferences.h"
#include "ui/features/content/view_models/library_home_model.h"

namespace {

class LibraryHomeModelTest : public testing::Test {
protected:
    void SetUp() override { Preferences::setShared(&preferences); }
    // This runs before the members are destroyed, so the shared pointer never refers to a dead
    // store.
    void TearDown() override { Preferences::setShared(nullptr); }

    // Declared before the preferences, whose file lies inside it, so that the folder is removed
    // after the store is gone.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    std::shared_ptr<FakeLibraryNavigator> navigator = std::make_shared<FakeLibraryNavigator>();
};

} // namespace

TEST_F(LibraryHomeModelTest, TheContinueCardShowsTheStoredSurahAndAyah)
{
    struct Case {
        std::optional<QString> surah;
        QVariant chapter; // invalid: absent
        bool shown;
        QString title;
    };
    // A missing or empty surah hides the card even when a number is stored. The number joins the
    // title only if it is a stored integer above zero, so 0 and -3 leave the surah alone.
    const QList<Case> cases = {
        {std::nullopt, 5, false, ""},
        {"", 5, false, ""},
        {"Al-Kahf", QVariant(), true, "Al-Kahf"},
        {"Al-Kahf", 0, true, "Al-Kahf"},
        {"Al-Kahf", -3, true, "Al-Kahf"},
        {"Al-Kahf", 5, true, "Al-Kahf · Ayah 5"},
        {"Al-Kahf", "5", true, "Al-Kahf"}, // a number stored as text is no number
    };
    for (const Case &c : cases) {
        preferences.clear();
        if (c.surah)
            preferences.setString("last_read_surah", *c.surah);
        // The type of the variant picks the setter: an integer is stored as one, text as text, and
        // an invalid variant stores nothing.
        if (c.chapter.typeId() == QMetaType::Int)
            preferences.setInt("last_read_chapter", c.chapter.toInt());
        else if (c.chapter.isValid())
            preferences.setString("last_read_chapter", c.chapter.toString());
        // Built after the writes, because the position is read on construction.
        LibraryHomeModel model(navigator);
        EXPECT_EQ(model.showContinueCard(), c.shown) << c.title.toStdString();
        if (c.shown) {
            EXPECT_EQ(model.continueTitle(), c.title);
        }
    }
}

TEST_F(LibraryHomeModelTest, EachCardAndActionTicksThenPushesItsRoute)
{
    LibraryHomeModel model(navigator);
    const QList<std::pair<std::function<void()>, QString>> taps = {
        {[&] { model.openSection("quran"); }, "QuranSurahListScreen"},
        {[&] { model.openSection("hadith"); }, "HadithsScreen"},
        {[&] { model.openSection("duas"); }, "DuasScreen"},
        {[&] { model.openSection("seerah"); }, "SeerahOverviewScreen"},
        {[&] { model.openSection("books"); }, "BooksLibraryScreen"},
        {[&] { model.openBookmarks(); }, "BookmarksScreen"},
        {[&] { model.openSearch(); }, "SearchResultsScreen"},
        {[&] { model.openContinueReading(); }, "QuranSurahListScreen"},
    };
    for (const auto &[tap, route] : taps) {
        // Emptied before every tap, so the comparison also proves the order and that nothing else
        // happened.
        navigator->events.clear();
        tap();
        EXPECT_EQ(navigator->events, (QStringList{"tick", "push " + route}));
        navigator->pop();
    }
    ASSERT_EQ(navigator->pushes.size(), taps.size());
    // Entry 6 is the search. It is the only push with arguments, and its query is empty.
    EXPECT_EQ(navigator->pushes[6].args, (QVariantMap{{"initialQuery", QString()}}));
    for (const auto &push : navigator->pushes) {
        if (push.route != "SearchResultsScreen") {
            EXPECT_TRUE(push.args.isEmpty()) << push.route.toStdString();
        }
    }

    navigator->events.clear();
    model.openSection("tafsir"); // not a section
    EXPECT_TRUE(navigator->events.isEmpty());
}

TEST_F(LibraryHomeModelTest, AValueStoredWhileAPageIsOpenShowsWhenItCloses)
{
    LibraryHomeModel model(navigator);
    EXPECT_FALSE(model.canGoBack()); // the hub as the navigator's root
    EXPECT_FALSE(model.showContinueCard());

    QSignalSpy changed(&model, &LibraryHomeModel::changed);
    model.openSection("quran");
    EXPECT_TRUE(model.canGoBack());
    preferences.setString("last_read_surah", "Yasin");
    preferences.setInt("last_read_chapter", 12);
    // Writing to the store does not reach the model by itself; the new values wait for the pop
    // below.
    EXPECT_FALSE(model.showContinueCard());

    navigator->pop();
    EXPECT_TRUE(model.showContinueCard());
    EXPECT_EQ(model.continueTitle(), "Yasin · Ayah 12");
    // The lower bound covers opening and closing the page and leaves room for further signals.
    EXPECT_GE(changed.count(), 2);

    // A hub that is gone when its page closes changes nothing.
    auto gone = std::make_unique<LibraryHomeModel>(navigator);
    gone->openBookmarks();
    // The page outlives the hub that pushed it. Whatever waits for the pop must notice that the
    // model is gone, or it would touch freed memory.
    gone.reset();
    navigator->pop();
}

TEST_F(LibraryHomeModelTest, TheSectionTableAndTheQuranGradient)
{
    const QVariantList sections = LibraryHomeModel::sections();
    QStringList titles;
    for (const QVariant &section : sections)
        titles << section.toMap().value("title").toString();
    EXPECT_EQ(titles, (QStringList{"Al-Qur'an", "Hadith", "Duas", "Seerah", "Books"}));
    const QVariantMap quran = sections[0].toMap();
    EXPECT_TRUE(quran.value("wide").toBool());
    EXPECT_EQ(quran.value("arabic").toString(), "القرآن");
    const QVariantMap duas = sections[2].toMap();
    EXPECT_FALSE(duas.value("wide").toBool());
    EXPECT_EQ(duas.value("colors").toList(), (QVariantList{QColor(0xA6, 0x6B, 0xFF), QColor(0x7B, 0x3F, 0xE0)}));

    // Both ends are mixed from the given color, not the second from the first. For red, 100 x 0.85
    // is 85, and 100 + 0.18 x 155 is 127.9, rounded to 128.
    const QVariantList gradient = LibraryHomeModel::quranGradient(QColor(100, 200, 40));
    // 15 % toward black, then 18 % toward white.
    EXPECT_EQ(gradient, (QVariantList{QColor(85, 170, 34), QColor(128, 210, 79)}));
}
