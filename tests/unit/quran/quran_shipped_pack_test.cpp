#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSet>

#include <algorithm>
#include <iostream>
#include <numeric>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/content_pack_service.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"
#include "ui/core/app_fonts.h"
#include "ui/features/mushaf/mushaf_text_layout.h"

namespace {

// The pack and the Quran face exactly as the build wrote them into the asset folder.
class ShippedQuranPackTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
        documents = std::make_unique<QTemporaryDir>();
        ContentPackOptions options;
        options.documentsFolder = documents->path();
        options.assets = assets.get();
        pack = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"quran", "assets/content_packs/quran.sqlite", "quran.sqlite"}, options);
        runTask(pack->ensureReady());
        repository = std::make_unique<QuranRepository>(pack);
    }
    static void TearDownTestSuite()
    {
        repository.reset();
        pack.reset();
        documents.reset();
        assets.reset();
    }

    static qint64 single(const char *sql)
    {
        auto query = pack->db()->prepare(sql);
        return query.next() ? query.columnInt(0) : -1;
    }

    static std::unique_ptr<AssetBundle> assets;
    static std::unique_ptr<QTemporaryDir> documents;
    static std::shared_ptr<ContentPackService> pack;
    static std::unique_ptr<QuranRepository> repository;
};
std::unique_ptr<AssetBundle> ShippedQuranPackTest::assets;
std::unique_ptr<QTemporaryDir> ShippedQuranPackTest::documents;
std::shared_ptr<ContentPackService> ShippedQuranPackTest::pack;
std::unique_ptr<QuranRepository> ShippedQuranPackTest::repository;

int headingLines(int chapter)
{
    return chapter == 1 ? 0 : chapter == 9 ? 1 : 2;
}

} // namespace

TEST_F(ShippedQuranPackTest, HoldsTheWholeText)
{
    EXPECT_EQ(runTask(repository->fetchSurahList()).size(), 114);
    EXPECT_EQ(runTask(repository->fetchJuzList()).size(), 30);
    EXPECT_EQ(single("SELECT count(*) FROM quran_verses"), 6236);
    // The ayahs split at their plain spaces (2:72 keeps its one word written
    // with a thin space inside), and one end marker each.
    EXPECT_EQ(single("SELECT count(*) FROM quran_words WHERE char_type_name = 'word'"), 77428);
    EXPECT_EQ(single("SELECT count(*) FROM quran_words WHERE char_type_name = 'end'"), 6236);
    EXPECT_EQ(single("SELECT count(*) FROM translations WHERE resource_id = 131"), 6236);
    EXPECT_EQ(single("PRAGMA user_version"), 1);

    const QList<QuranVerse> cow = runTask(repository->fetchSurahWithTranslation(2));
    ASSERT_EQ(cow.size(), 286);
    EXPECT_EQ(cow[254].verseKey, QStringLiteral("2:255"));
    EXPECT_EQ(cow[254].pageNumber, 42);
    EXPECT_EQ(cow[254].words.last().textQpcHafs, QStringLiteral(u"٢٥٥"));
    EXPECT_TRUE(cow[254].translation->startsWith(QStringLiteral("Allah - there is no deity except Him")));
    EXPECT_EQ(runTask(repository->fetchSurahWithTranslation(18)).first().pageNumber, 293);
    for (int chapter : {112, 113, 114}) {
        for (const QuranVerse &verse : runTask(repository->fetchSurahWithTranslation(chapter)))
            EXPECT_EQ(verse.pageNumber, 604) << verse.verseKey.toStdString();
    }
    const QList<Reciter> reciters = runTask(repository->fetchReciters());
    ASSERT_EQ(reciters.size(), 1);
    EXPECT_EQ(reciters.first().id, 7);
}

TEST_F(ShippedQuranPackTest, EachJuzStartsOnItsPrintedPage)
{
    const int starts[30] = {1,   22,  42,  62,  82,  102, 121, 142, 162, 182, 201, 222, 242, 262, 282,
                            302, 322, 342, 362, 382, 402, 422, 442, 462, 482, 502, 522, 542, 562, 582};
    auto query = pack->db()->prepare("SELECT juz_number, min(page_number) FROM quran_verses GROUP BY juz_number");
    int seen = 0;
    while (query.next()) {
        const int juz = int(query.columnInt(0));
        ASSERT_TRUE(juz >= 1 && juz <= 30);
        EXPECT_EQ(query.columnInt(1), starts[juz - 1]) << "juz " << juz;
        ++seen;
    }
    EXPECT_EQ(seen, 30);
    EXPECT_EQ(single("SELECT min(hizb_number) FROM quran_verses"), 1);
    EXPECT_EQ(single("SELECT max(hizb_number) FROM quran_verses"), 60);
}

// Every page has ayahs and fills its lines: words on each line that no
// chapter heading takes, each heading in the lines right above its chapter;
// only a surah that ends before another may leave a line or two empty above
// the next heading (where its words set on every line would leave one line
// standing out). The two opening pages stand in a few short lines, as
// printed: Al-Fatihah on 7, the start of Al-Baqarah on 6 below its banner
// and basmala.
TEST_F(ShippedQuranPackTest, EveryPageFillsItsLinesAroundItsHeadings)
{
    int pagesWithEmptyLines = 0;
    for (int number = 1; number <= 604; ++number) {
        const QuranPage page = runTask(repository->fetchPage(number));
        ASSERT_FALSE(page.verses.isEmpty()) << "page " << number;
        const qint64 lineCount = number == 1 ? 7 : number == 2 ? 8 : 15;
        QSet<qint64> wordLines;
        QSet<qint64> headings;
        qint64 previous = 0;
        for (const QuranVerse &verse : page.verses) {
            ASSERT_EQ(verse.pageNumber, number) << verse.verseKey.toStdString();
            for (const QuranWord &word : verse.words) {
                ASSERT_GE(word.lineNumber, previous) << verse.verseKey.toStdString();
                previous = word.lineNumber;
                wordLines.insert(word.lineNumber);
            }
        }
        previous = 0;
        for (const auto &[chapter, line] : page.surahStartLines()) {
            for (qint64 heading = line - headingLines(chapter); heading < line; ++heading) {
                EXPECT_GE(heading, 1) << "page " << number << " chapter " << chapter;
                EXPECT_FALSE(wordLines.contains(heading)) << "page " << number << " chapter " << chapter;
                headings.insert(heading);
            }
        }
        bool empties = false;
        for (qint64 line = lineCount; line >= 1; --line) {
            EXPECT_FALSE(wordLines.contains(line) && headings.contains(line)) << "page " << number << " line " << line;
            if (wordLines.contains(line) || headings.contains(line))
                continue;
            // Empty: only above a heading, or above another empty line that is.
            EXPECT_TRUE(headings.contains(line + 1) || (empties && !wordLines.contains(line + 1)))
                << "page " << number << " line " << line;
            empties = true;
        }
        EXPECT_LE(lineCount - wordLines.size() - headings.size(), 3) << "page " << number;
        pagesWithEmptyLines += empties ? 1 : 0;
    }
    std::cout << "pages with an empty line: " << pagesWithEmptyLines << "\n";
}

// The text page sets a page at the size its widest line allows, so no line
// may be much wider than the page's others: measured as drawn (each word as
// the page writes it, in the Quran face), the widest line of every page is at
// most 1.15 times its mean line (the page's text shared by its lines: a page
// cannot crowd its text onto a few lines beside nearly empty ones) and its
// median line. An ayah's end marker stays with the ayah's last word, and the
// page's words come in reading order, all of them on its lines.
TEST_F(ShippedQuranPackTest, EveryPageSetsItsLinesEvenlyInTheQuranFace)
{
    AppFonts::loadBundled(*assets);
    QFont face(AppFonts::quran());
    face.setPixelSize(28);
    const QFontMetricsF metrics(face);
    ASSERT_EQ(QFontInfo(face).family(), AppFonts::quran());

    qint64 wordsPlaced = 0;
    double worstRatio = 0;
    int worstPage = 0;
    double worstMeanRatio = 0;
    int worstMeanPage = 0;
    for (int number = 1; number <= 604; ++number) {
        const QuranPage page = runTask(repository->fetchPage(number));
        QMap<qint64, double> widths;
        qint64 previousLine = 0;
        qint64 previousId = 0;
        for (const QuranVerse &verse : page.verses) {
            for (const QuranWord &word : verse.words) {
                ASSERT_GT(word.id, previousId) << verse.verseKey.toStdString();
                previousId = word.id;
                if (word.lineNumber != previousLine) {
                    EXPECT_NE(word.charTypeName, QStringLiteral("end"))
                        << "page " << number << ": the end marker of " << verse.verseKey.toStdString()
                        << " starts line " << word.lineNumber;
                }
                previousLine = word.lineNumber;
                widths[word.lineNumber] += metrics.horizontalAdvance(
                    mushaf_text_layout::wordLook(word, false, QString(), 0).text);
                ++wordsPlaced;
            }
        }
        QList<double> sorted = widths.values();
        std::sort(sorted.begin(), sorted.end());
        const qsizetype middle = sorted.size() / 2;
        const double median = sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
        const double ratio = sorted.last() / median;
        const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
        const double meanRatio = sorted.last() / mean;
        EXPECT_LE(ratio, 1.15) << "page " << number;
        EXPECT_LE(meanRatio, 1.15) << "page " << number;
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worstPage = number;
        }
        if (meanRatio > worstMeanRatio) {
            worstMeanRatio = meanRatio;
            worstMeanPage = number;
        }
    }
    EXPECT_EQ(wordsPlaced, single("SELECT count(*) FROM quran_words"));
    std::cout << "widest line / median line: at most " << worstRatio << " (page " << worstPage << ")\n";
    std::cout << "widest line / mean line: at most " << worstMeanRatio << " (page " << worstMeanPage << ")\n";
}

TEST_F(ShippedQuranPackTest, TheQuranFaceDrawsEveryCharacterOfTheText)
{
    const QString face = assets->filePath(QStringLiteral("assets/fonts/AmiriQuran-Regular.ttf"));
    ASSERT_FALSE(face.isEmpty());
    QRawFont font(face, 24);
    ASSERT_TRUE(font.isValid());

    // Every text the mushaf sets in the face: the words in both forms, the
    // end markers in their ornate brackets, the chapters' names on banners.
    QSet<uint> characters{0xFD3E, 0xFD3F};
    auto query = pack->db()->prepare("SELECT text_qpc_hafs || text_uthmani FROM quran_words"
                                     " UNION ALL SELECT 'سورة ' || name_arabic FROM chapters");
    while (query.next()) {
        for (const uint code : query.columnText(0).toUcs4())
            characters.insert(code);
    }
    QStringList missing;
    for (const uint code : characters) {
        if (!QChar::isSpace(code) && !font.supportsCharacter(code))
            missing << QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0'));
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();

    // The older open-tanween marks of the text are drawn as the open tanween.
    const auto glyphOf = [&](char16_t code) { return font.glyphIndexesForString(QString(QChar(code))).value(0); };
    EXPECT_EQ(glyphOf(0x0657), glyphOf(0x08F0));
    EXPECT_EQ(glyphOf(0x065E), glyphOf(0x08F1));
    EXPECT_EQ(glyphOf(0x0656), glyphOf(0x08F2));
    EXPECT_NE(glyphOf(0x08F0), 0u);

    // 2:7 drawn once in the face, for a person to look at.
    const QList<QuranVerse> cow = runTask(repository->fetchSurahWithTranslation(2));
    AppFonts::loadBundled(*assets);
    QImage image(900, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont quran(AppFonts::quran(), 26);
    painter.setFont(quran);
    painter.drawText(image.rect().adjusted(10, 10, -10, -10), Qt::AlignRight | Qt::TextWordWrap,
                     cow[6].tanzilHafsText());
    painter.end();
    QDir().mkpath(checkoutPath(MIQVERA_SCREENSHOT_DIR));
    EXPECT_TRUE(image.save(checkoutPath(MIQVERA_SCREENSHOT_DIR "/quran_face_2_7.png")));
}
