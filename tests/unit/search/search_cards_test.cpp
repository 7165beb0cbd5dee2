/*
 * Checks the helpers behind the search cards and the bookmark links: cutting an excerpt around a
 * match, turning it into HTML, colouring a hadith's grade, and finding the reader that a search
 * entry or a bookmark opens. A reader target is a route with its arguments, mostly compared as a
 * whole, so a missing or extra argument fails the test. Search entries and bookmarks reach their
 * targets through separate functions, hence the two tables of expectations. The tests keep no
 * state between them.
 */
#include <gtest/gtest.h>

#include "domain/models/bookmark.h"
#include "screens/search_result_list_model.h"
#include "screens/search_text.h"
#include "ui/features/content/services/reader_targets.h"

namespace {

TEST(SearchCardsTest, ExcerptsWindowTheFirstMatch)
{
    // Holds no letter of the query, so the match can come from the added word alone.
    const QString longText = QString(300, QLatin1Char('x'));
    struct Case {
        QString text;
        QString query;
        // In order: dots in front, text before the match, the match, text after it, dots behind.
        SearchExcerpt expected;
    };
    // The blank beside the word counts towards the window: 100 characters after the match are one
    // blank and 99 letters, and 40 before it are 39 letters and one blank. Case is ignored in the
    // search, but the match keeps the spelling of the text.
    const Case cases[] = {
        // Near the start: no leading dots; the window ends 100 after the match.
        {"Patience " + longText, "patience", {false, "", "Patience", " " + QString(99, 'x'), true}},
        // Near the end: 40 before, no trailing dots.
        {longText + " Patience", "PATIENCE", {true, QString(39, 'x') + " ", "Patience", "", false}},
        // A miss: the first 150 characters and dots; a short miss whole.
        {longText, "patience", {false, QString(150, 'x'), "", "", true}},
        {"short", "patience", {false, "short", "", "", false}},
        // Blanks around the typed query are part of it, so it is not found.
        {"patience", "  patience ", {false, "patience", "", "", false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(searchExcerpt(c.text, c.query), c.expected) << c.query.toStdString();
}

TEST(SearchCardsTest, ExcerptTextIsShownLiterally)
{
    // The text around the match is escaped, while the span is real markup. The colour appears
    // twice: as #123456 for the letters, and as 18,52,86 at a quarter opacity for the background.
    const QString html = excerptHtml(searchExcerpt("say <b>x</b> & go", "x"), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(html, "say &lt;b&gt;<span style=\"color:#123456; font-weight:600; background-color:rgba(18,52,86,0.25)\">"
                    "x</span>&lt;/b&gt; &amp; go");
}

TEST(SearchCardsTest, GradeColours)
{
    // A word inside a longer status is enough, as in "authentic chain". "Da'if" with an apostrophe
    // is not matched and gets the same grey as an empty status.
    const std::pair<QString, QRgb> cases[] = {
        {"Sahih", 0xFF4CAF50},  {"authentic chain", 0xFF4CAF50}, {"Hasan", 0xFF2196F3}, {"Good", 0xFF2196F3},
        {"Weak", 0xFFFF9800},   {"Daif", 0xFFFF9800},            {"Da'if", 0xFF9E9E9E}, {"", 0xFF9E9E9E},
    };
    for (const auto &[status, colour] : cases)
        EXPECT_EQ(hadithStatusColor(status).rgba(), colour) << status.toStdString();
}

TEST(SearchCardsTest, CardsOpenTheirReaders)
{
    SearchEntry verse;
    verse.quran = {"2:255", "", {}};
    const std::optional<ReaderTarget> reader = SearchResultListModel::targetOf(verse);
    ASSERT_TRUE(reader);
    // A search entry gives no surah name here, so one is made from the chapter number.
    EXPECT_EQ(*reader, (ReaderTarget{"QuranTranslationScreen", {{"surahName", "Surah 2"}, {"chapter", 2}, {"ayah", 255}}}));
    EXPECT_EQ(SearchResultListModel::quranFooter("2:255"), "Open Surah 2 · Ayah 255");

    // A key without a colon is a chapter alone and opens at ayah 1. Parts that are not numbers
    // also become 1, as "x:y" shows.
    verse.quran.verseKey = "7";
    EXPECT_EQ(SearchResultListModel::quranFooter("7"), "Open Surah 7 · Ayah 1");
    EXPECT_EQ(SearchResultListModel::targetOf(verse)->args.value("ayah"), 1);
    EXPECT_EQ(SearchResultListModel::quranFooter("x:y"), "Open Surah 1 · Ayah 1");

    SearchEntry hadith;
    hadith.kind = SearchEntry::HadithKind;
    hadith.hadith.id = 42;
    EXPECT_FALSE(SearchResultListModel::targetOf(hadith)) << "no collection";
    // A collection that is set but empty is refused just like one that is unset.
    hadith.hadith.collection = "";
    EXPECT_FALSE(SearchResultListModel::targetOf(hadith));
    hadith.hadith.collection = "sahih muslim";
    EXPECT_EQ(*SearchResultListModel::targetOf(hadith),
              (ReaderTarget{"HadithDetailScreen", {{"collection", "sahih muslim"}, {"initialHadithId", 42}}}));

    SearchEntry dua;
    dua.kind = SearchEntry::DuaKind;
    dua.dua.id = 5;
    EXPECT_FALSE(SearchResultListModel::targetOf(dua)) << "no category";
    dua.dua.category = "1. Morning";
    EXPECT_EQ(*SearchResultListModel::targetOf(dua),
              (ReaderTarget{"DuaDetailScreen", {{"category", "1. Morning"}, {"initialDuaId", 5}}}));
}

TEST(SearchCardsTest, BookmarksOpenTheirReaders)
{
    const auto item = [](const QString &type, const QString &contentId, const QString &collection) {
        BookmarkItem bookmark;
        bookmark.type = type;
        bookmark.contentId = contentId;
        bookmark.collectionName = collection;
        return bookmark;
    };
    struct Case {
        BookmarkItem item;
        std::optional<ReaderTarget> expected;
    };
    // A verse bookmark takes its surah name from the stored collection name. With "3:x" the
    // chapter stays 3 and the ayah falls back to 1. A blank before the digits already makes " 12"
    // no valid id, and an unknown type such as "note" has no reader.
    const Case cases[] = {
        {item("hadith", "12", "sahih muslim"),
         ReaderTarget{"HadithDetailScreen", {{"collection", "sahih muslim"}, {"initialHadithId", 12}}}},
        {item("dua", "7", "1. Morning"), ReaderTarget{"DuaDetailScreen", {{"category", "1. Morning"}, {"initialDuaId", 7}}}},
        {item("feeling_dua", "9001", "Feeling Sad"),
         ReaderTarget{"FeelingDetailScreen", {{"feeling", "Feeling Sad"}, {"initialDuaId", 9001}}}},
        // Not a decimal integer: the reader opens without an initial id.
        {item("dua", "7a", "1. Morning"), ReaderTarget{"DuaDetailScreen", {{"category", "1. Morning"}}}},
        {item("hadith", " 12", "x"), ReaderTarget{"HadithDetailScreen", {{"collection", "x"}}}},
        {item("quran_ayah", "3:7", "Al-Imran"),
         ReaderTarget{"QuranTranslationScreen", {{"surahName", "Al-Imran"}, {"chapter", 3}, {"ayah", 7}}}},
        {item("quran_ayah", "3:x", "Al-Imran"),
         ReaderTarget{"QuranTranslationScreen", {{"surahName", "Al-Imran"}, {"chapter", 3}, {"ayah", 1}}}},
        {item("note", "1", "x"), std::nullopt},
    };
    // Types repeat in the table, so a failure also prints the content id to tell the rows apart.
    for (const Case &c : cases)
        EXPECT_EQ(reader_targets::ofBookmark(c.item), c.expected) << c.item.type.toStdString() << " " << c.item.contentId.toStdString();
}

} // namespace
