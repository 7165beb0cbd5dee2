/*
 * Checks the records for Quran words, verses, pages, chapters, juzs and recitation audio: how they
 * are built from loosely typed maps and lists, and what they work out from their fields. Missing
 * keys take defaults, while a present value of the wrong kind mostly throws QuranRecordTypeError,
 * a word's meaning being more lenient. A chapter number that cannot be parsed out of a key throws
 * QuranFormatError, except where only a description is asked for. The word and verse helpers fill
 * records directly, so the layout and text tests do not depend on parsing.
 */
#include <gtest/gtest.h>

#include "domain/models/quran/quran_record_errors.h"
#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/surah.h"

namespace {

// The text is made from the key and position, so word("2:5", 3, 1) carries "2:5/3" and a sorted or
// joined result shows which word stands where.
QuranWord word(const QString &key, qint64 position, qint64 line, const QString &type = QStringLiteral("word"))
{
    QuranWord made;
    made.verseKey = key;
    made.position = position;
    made.lineNumber = line;
    made.charTypeName = type;
    made.textQpcHafs = QStringLiteral("%1/%2").arg(key).arg(position);
    return made;
}

// The number is not taken from the key, so a caller has to pass a matching pair.
QuranVerse verse(const QString &key, qint64 number, QList<QuranWord> words)
{
    QuranVerse made;
    made.verseKey = key;
    made.verseNumber = number;
    made.words = std::move(words);
    return made;
}

TEST(QuranRecords, AudioSegmentReadsShortAndRealLists)
{
    // A missing number becomes 0 and missing times become -1. Fractions are cut toward zero, so
    // 1000.7 gives 1000 and -1.9 gives -1, and items after the third are ignored.
    struct Case {
        QVariantList list;
        AudioSegment expected;
    } cases[] = {
        {{5}, {5, -1, -1}},
        {{}, {0, -1, -1}},
        {{1, 1000.7, 2000.2}, {1, 1000, 2000}},
        {{1, 2, 3, 4}, {1, 2, 3}},
        {{-1.9, 0.5, 7}, {-1, 0, 7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AudioSegment::fromList(c.list), c.expected) << QVariant(c.list).toString().toStdString();
}

TEST(QuranRecords, ValidSegmentsLeaveOutUntimedWords)
{
    VerseTimings timings;
    // Segment 2 has no times and segment 4 has a start but no end, so both are left out. A start
    // of 0 counts as timed.
    timings.segments = {{1, 0, 400}, {2, -1, -1}, {3, 400, 900}, {4, 10, -1}};
    EXPECT_EQ(timings.validSegments(), (QList<AudioSegment>{{1, 0, 400}, {3, 400, 900}}));
}

TEST(QuranRecords, AValueOfTheWrongKindFailsTheWholeRecord)
{
    // Digits in a string are not converted to a number, and a whole-number field refuses 2.5,
    // although segment times accept fractions.
    EXPECT_THROW(QuranWord::fromSupabase({{"id", "7"}}), QuranRecordTypeError);
    EXPECT_THROW(QuranWord::fromSupabase({{"line_number", 2.5}}), QuranRecordTypeError);
    EXPECT_THROW(QuranWord::fromSupabase({{"verse_key", 12}}), QuranRecordTypeError);
    EXPECT_THROW(AudioSegment::fromList({1, "2", 3}), QuranRecordTypeError);
    EXPECT_THROW(VerseTimings::fromJson({{"timestamp_from", "0"}}), QuranRecordTypeError);
    EXPECT_THROW(ChapterAudioFile::fromJson({{"chapter_id", "2"}}), QuranRecordTypeError);
    EXPECT_THROW(ChapterAudioFile::fromJson({{"verse_audio_urls", QVariantList{1}}}), QuranRecordTypeError);
    // One bad segment deep inside the timings fails the whole chapter file; it is not skipped.
    EXPECT_THROW(ChapterAudioFile::fromJson({{"verse_timings", QVariantList{QVariantMap{{"segments", QVariantList{"x"}}}}}}),
                 QuranRecordTypeError);
}

TEST(QuranRecords, MissingKeysTakeTheirDefaults)
{
    const QuranWord made = QuranWord::fromSupabase({});
    EXPECT_EQ(made.id, 0);
    EXPECT_EQ(made.position, 0);
    // Page and line start from 1, unlike the id and position, which start from 0.
    EXPECT_EQ(made.pageNumber, 1);
    EXPECT_EQ(made.lineNumber, 1);
    EXPECT_TRUE(made.isWord());
    EXPECT_FALSE(made.audioUrl);
    EXPECT_FALSE(made.translation);
    EXPECT_TRUE(made.codeV2.isEmpty());

    const ChapterAudioFile file = ChapterAudioFile::fromJson({{"id", 3}});
    EXPECT_TRUE(file.audioUrl.isEmpty());
    EXPECT_TRUE(file.verseTimings.isEmpty());
    EXPECT_TRUE(file.verseAudioUrls.isEmpty());
}

TEST(QuranRecords, AWordsMeaningComesFromItsFirstUsableForm)
{
    const QVariantMap withText{{"text", "the meaning"}};
    const QVariantMap emptyText{{"text", ""}};
    // The string "{}" and a null pass on to translation_en. The rows with an empty text or a
    // number have no English form and end without a meaning, not with an empty string or an error.
    struct Case {
        const char *name;
        QVariantMap row;
        std::optional<QString> expected;
    } cases[] = {
        {"text", {{"translation", "praise"}}, QStringLiteral("praise")},
        {"map", {{"translation", withText}}, QStringLiteral("the meaning")},
        {"braces fall to the English", {{"translation", "{}"}, {"translation_en", withText}}, QStringLiteral("the meaning")},
        {"map with empty text", {{"translation", emptyText}}, std::nullopt},
        {"empty text", {{"translation", ""}}, std::nullopt},
        {"number", {{"translation", 5}}, std::nullopt},
        {"null falls to the English", {{"translation", QVariant()}, {"translation_en", "english"}}, QStringLiteral("english")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuranWord::fromSupabase(c.row).translation, c.expected) << c.name;
}

TEST(QuranRecords, AWordSurvivesItsOwnJson)
{
    // The values set here differ from the defaults for missing keys, so one lost on the way
    // through JSON would show up as a difference.
    QuranWord original = word(QStringLiteral("2:255"), 3, 7, QStringLiteral("end"));
    original.id = 42;
    original.audioUrl = QStringLiteral("wbw/002_255_003.mp3");
    // U+E123 is in Unicode's private use area, so the round trip has to keep a character that has
    // no standard meaning.
    original.codeV2 = QString(QChar(0xE123));
    original.textUthmani = QStringLiteral(u"ٱللَّهُ");
    original.pageNumber = 42;
    original.translation = QStringLiteral("Allah");
    const OrderedVariantMap json = original.toJson();
    // The order of the keys is compared too, not only their presence.
    EXPECT_EQ(json.keys(), (QStringList{"id", "position", "audio_url", "char_type_name", "code_v2", "text_uthmani",
                                        "text_qpc_hafs", "page_number", "line_number", "verse_key", "translation",
                                        "transliteration"}));
    EXPECT_EQ(QuranWord::fromSupabase(json.toVariantMap()), original);

    // Unset optionals must come back unset; an empty string in their place would fail the
    // comparison.
    original.translation.reset();
    original.audioUrl.reset();
    EXPECT_EQ(QuranWord::fromSupabase(original.toJson().toVariantMap()), original);
}

TEST(QuranRecords, AVerseJsonCarriesItsTranslationOnlyWhenItHasOne)
{
    QuranVerse made = verse(QStringLiteral("1:1"), 1, {word(QStringLiteral("1:1"), 1, 1)});
    EXPECT_FALSE(made.toJson().contains(QStringLiteral("translations")));
    made.translation = QStringLiteral("In the name");
    // Even a single translation is wrapped in a list of maps, each with its text under "text".
    const QVariantList translations = made.toJson().value(QStringLiteral("translations")).toList();
    ASSERT_EQ(translations.size(), 1);
    EXPECT_EQ(translations.first().toMap().value(QStringLiteral("text")), QStringLiteral("In the name"));
}

TEST(QuranRecords, WordsByLineFollowLinesAyahsAndPositionsWhateverTheArrivalOrder)
{
    QuranPage page;
    // The later ayah arrives first and also reaches up to line 1.
    page.verses = {verse(QStringLiteral("2:6"), 6, {word("2:6", 2, 3), word("2:6", 1, 1)}),
                   verse(QStringLiteral("2:5"), 5, {word("2:5", 3, 1), word("2:5", 1, 1), word("2:5", 4, 3)})};
    const auto lines = page.wordsByLine();
    ASSERT_EQ(lines.keys(), (QList<qint64>{1, 3}));
    QStringList first;
    for (const QuranWord &w : lines.value(1))
        first << w.textQpcHafs;
    EXPECT_EQ(first, (QStringList{"2:5/1", "2:5/3", "2:6/1"}));
    QStringList third;
    for (const QuranWord &w : lines.value(3))
        third << w.textQpcHafs;
    EXPECT_EQ(third, (QStringList{"2:5/4", "2:6/2"}));
}

TEST(QuranRecords, SurahStartLinesNameOnlyTheChaptersThatOpenOnThePage)
{
    QuranPage page;
    page.verses = {verse(QStringLiteral("2:286"), 286, {word("2:286", 1, 1)}),
                   verse(QStringLiteral("3:1"), 1, {word("3:1", 1, 4)}), verse(QStringLiteral("4:1"), 1, {})};
    // 2:286 does not open its chapter, and 4:1 has no words to give a line, so only chapter 3
    // remains, at the line of its first word.
    EXPECT_EQ(page.surahStartLines(), (QList<std::pair<int, qint64>>{{3, 4}}));

    page.verses = {verse(QStringLiteral("x:1"), 1, {word("x:1", 1, 1)})};
    // A chapter that is not a number throws instead of being passed over.
    EXPECT_THROW(page.surahStartLines(), QuranFormatError);
}

TEST(QuranRecords, AJuzIsFirstByNumberButDescribedInStoredOrder)
{
    const QList<Surah> chapters = {{9, "At-Tawbah", "", 129, {187}}, {10, "Yunus", "", 109, {208}},
                                   {11, "Hud", "", 123, {221}}};
    const Juz juz{11, {{"10", "1-25"}, {"9", "93-129"}}};
    // The keys are compared as numbers; as text, "10" would sort before "9".
    EXPECT_EQ(juz.firstChapter(), 9);
    // The start comes from the first stored range, "1-25", and the end from the last, "93-129",
    // which gives 1 and 129.
    EXPECT_EQ(juz.getDescription(chapters), QStringLiteral(u"Yunus 1 → At-Tawbah 129"));

    const Juz one{2, {{"2", "142-252"}}};
    EXPECT_EQ(one.getDescription({{2, "Al-Baqarah", "", 286, {2}}}), QStringLiteral(u"Al-Baqarah 142 → Al-Baqarah 252"));
    // A chapter missing from the list falls back to the list's first and last.
    const Juz unknown{30, {{"78", "1-40"}, {"114", "1-6"}}};
    // Only the names fall back. The ayah numbers still come from the juz's own ranges, 1 from
    // "1-40" and 6 from "1-6".
    EXPECT_EQ(unknown.getDescription(chapters), QStringLiteral(u"At-Tawbah 1 → Hud 6"));

    EXPECT_EQ(Juz{}.firstChapter(), 1);
    EXPECT_EQ(Juz{}.getDescription(chapters), QString());
    const Juz broken{3, {{"two", "1-5"}}};
    // The same unreadable key throws when a chapter number is asked for but gives an empty
    // description, so text for display does not fail.
    EXPECT_THROW(broken.firstChapter(), QuranFormatError);
    EXPECT_EQ(broken.getDescription(chapters), QString());
    // With no chapters at all there is no first or last name to fall back on.
    EXPECT_EQ(one.getDescription({}), QString());
}

TEST(QuranRecords, ChapterMeaningsAndStartPages)
{
    EXPECT_EQ(Surah::meaningOf(1), QStringLiteral("The Opening"));
    EXPECT_EQ(Surah::meaningOf(102), QStringLiteral("The Rivalry in World Increase"));
    EXPECT_EQ(Surah::meaningOf(114), QStringLiteral("Mankind"));
    // Numbers outside 1 to 114 give an empty string, not an error.
    EXPECT_EQ(Surah::meaningOf(0), QString());
    EXPECT_EQ(Surah::meaningOf(115), QString());
    EXPECT_EQ((Surah{5, "", "", 120, {106, 107}}).startPage(), 106);
    // A chapter without pages starts on page 1.
    EXPECT_EQ(Surah{}.startPage(), 1);
}

TEST(QuranRecords, TheArabicTextJoinsOnlyWordsPreferringTheQuranFacesText)
{
    // Without the preferred text this word falls back to its Uthmani text, the "U" in the result.
    QuranWord uthmaniOnly = word("1:1", 2, 1);
    uthmaniOnly.textQpcHafs.clear();
    uthmaniOnly.textUthmani = QStringLiteral("U");
    // With neither text set, the word adds nothing to the verse, not even a second space.
    QuranWord blank = word("1:1", 3, 1);
    blank.textQpcHafs.clear();
    const QuranVerse made = verse(QStringLiteral("1:1"), 1,
                                  {word("1:1", 1, 1), uthmaniOnly, blank, word("1:1", 4, 1, QStringLiteral("end"))});
    // The word of type "end" has text of its own but is left out because of its type.
    EXPECT_EQ(made.tanzilHafsText(), QStringLiteral("1:1/1 U"));
    EXPECT_EQ(verse(QStringLiteral("1:1"), 1, {}).tanzilHafsText(), QString());
    EXPECT_EQ(made.chapterNumber(), 1);
    EXPECT_THROW(verse(QStringLiteral("one:1"), 1, {}).chapterNumber(), QuranFormatError);
}

} // namespace
