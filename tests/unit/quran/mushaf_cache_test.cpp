/*
 * Checks how drawings of Quran pages and chapter names are stored on disk and read back. Each test
 * points the app's documents folder at a temporary directory, so files can be planted or inspected
 * by path beside the calls that read and write them. Page drawings go through static functions of
 * QuranRepository and touch only the disk, while chapter glyphs go through a repository object
 * that falls back to a local fixture server. Captured debug output shows which failures are
 * reported and which stay silent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/repositories/quran/quran_repository.h"
#include "debug_print_capture.h"
#include "qt_printers.h"
#include "paths/app_directories.h"
#include "quran/quran_fixture_drawings.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"
#include "utils/gzip.h"

namespace {

using Host = QuranFixtureServer::Host;

const QString kGlyphPath = QStringLiteral("/glyph-owner/surah-name-glyphs/main/svg/7.svg");

// Members are built in order of declaration, so server must stand before sources, which is taken
// from it. The repository is declared last and is therefore destroyed first, while the objects it
// was built from still exist.
class MushafCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousDocuments = AppDirectories::documents();
        AppDirectories::setDocuments(documents.path());
        fixture.ready();
    }
    // Runs before the members are destroyed, so the global documents path is put back before the
    // temporary directory goes away.
    void TearDown() override { AppDirectories::setDocuments(m_previousDocuments); }

    // Builds the repository on first use rather than in SetUp, so a test can still change sources
    // beforehand. Later calls return the same object.
    QuranRepository &repository()
    {
        if (!m_repository)
            m_repository = std::make_unique<QuranRepository>(fixture.pack, sources);
        return *m_repository;
    }

    QString pageFile(const QString &name) const { return documents.filePath("quran_svg_cache/" + name); }
    QString glyphFile(const QString &name) const { return documents.filePath("quran_surah_glyphs/" + name); }

    // A file that cannot be opened gives the same empty result as an empty file, so tests that
    // care about the difference check QFile::exists as well.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates the parent folder when needed and replaces existing content. A failed ASSERT here
    // returns from this helper only; the calling test is marked as failed but carries on.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir documents;
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    QuranSources sources = server.sources();
    DebugPrintCapture debug;

private:
    QString m_previousDocuments;
    std::unique_ptr<QuranRepository> m_repository;
};

TEST_F(MushafCacheTest, PagesAreStoredCompressedUnderTheirThreeDigitNumber)
{
    // The Arabic word needs two bytes per letter in UTF-8, so the comparisons below would fail if
    // the text were stored or read back in a single-byte encoding.
    const QString drawing = quran_drawings::pageDrawing() + QStringLiteral("<!-- سورة -->");
    QuranRepository::writeCachedSvgPage(7, drawing);
    const QByteArray stored = contents(pageFile("007.svgz"));
    ASSERT_FALSE(stored.isEmpty());
    // Every gzip stream opens with the bytes 1f 8b, which shows that the file is really compressed
    // and not just named so.
    EXPECT_TRUE(stored.startsWith("\x1f\x8b"));
    EXPECT_EQ(QString::fromUtf8(gzipDecompress(stored, 1 << 20)), drawing);
    EXPECT_EQ(QuranRepository::readCachedSvgPage(7), drawing);
    // Page 8 was never written: a missing page reads as an empty string, not as the neighbouring
    // page.
    EXPECT_EQ(QuranRepository::readCachedSvgPage(8), QString());
}

// Reading is what moves the file: one read returns the old text, writes the .svgz and deletes the
// .svg. An empty .svgz counts as absent, so the plain copy is still used then.
TEST_F(MushafCacheTest, AnOlderPlainCopyMovesToTheCompressedForm)
{
    struct Case {
        const char *name;
        bool emptyCompressedFile;
    };
    for (const Case &c : {Case{"only the plain copy", false}, Case{"an empty compressed copy beside it", true}}) {
        SCOPED_TRACE(c.name);
        // Each round starts without a compressed copy, so the plain-only case holds whatever order
        // the cases are listed in.
        QFile::remove(pageFile("012.svgz"));
        put(pageFile("012.svg"), "<svg>first</svg>");
        if (c.emptyCompressedFile)
            put(pageFile("012.svgz"), QByteArray());

        EXPECT_EQ(QuranRepository::readCachedSvgPage(12), QStringLiteral("<svg>first</svg>"));
        EXPECT_FALSE(QFile::exists(pageFile("012.svg")));
        EXPECT_EQ(gzipDecompress(contents(pageFile("012.svgz")), 1 << 20), QByteArray("<svg>first</svg>"));
        // The next read is served from the compressed copy alone.
        EXPECT_EQ(QuranRepository::readCachedSvgPage(12), QStringLiteral("<svg>first</svg>"));
    }
}

TEST_F(MushafCacheTest, UnreadableCompressedCopiesReadAsNothingUntilReplaced)
{
    // One byte over the limit once unpacked, though a run of equal spaces compresses to a small
    // file. The size of the file on disk alone would not reveal it.
    const QByteArray bomb = gzipCompress(QByteArray(QuranSources::kMaxPageDrawingBytes + 1, ' '));
    // The second entry keeps 8 bytes of a valid stream, fewer than the 10 of a gzip header, so it
    // has the right opening bytes but cannot be unpacked.
    for (const QByteArray &bytes : {QByteArray("not gzip at all"), gzipCompress("<svg/>").left(8), bomb}) {
        put(pageFile("012.svgz"), bytes);
        // A plain copy beside a damaged compressed one is not tried.
        put(pageFile("012.svg"), "<svg>old</svg>");
        // Cleared for each entry so that the count of one below belongs to this read alone.
        debug.clear();
        EXPECT_EQ(QuranRepository::readCachedSvgPage(12), QString());
        ASSERT_EQ(debug.lines().size(), 1);
        EXPECT_TRUE(debug.lines().first().startsWith("SVG file cache read error for page 12: "));
    }
    // At this point the oversized copy is still in place; a normal write must replace it, and the
    // new text must win over the old plain copy.
    QuranRepository::writeCachedSvgPage(12, QStringLiteral("<svg>new</svg>"));
    EXPECT_EQ(QuranRepository::readCachedSvgPage(12), QStringLiteral("<svg>new</svg>"));
}

TEST_F(MushafCacheTest, AWriteThatCannotBeStoredIsOnlyReported)
{
    // A file where the folder should be.
    put(documents.filePath("quran_svg_cache"), "in the way");
    // A plain file holds the folder's name, so the folder cannot be created. The call must return
    // normally, with one debug line as its only trace.
    QuranRepository::writeCachedSvgPage(3, QStringLiteral("<svg/>"));
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines().first().startsWith("SVG file cache write error for page 3: "));
}

// Both loads use the same repository object. The file check between them proves the glyph reached
// the disk, and the request count proves the second load did not go back to the server.
TEST_F(MushafCacheTest, AChapterGlyphIsFetchedOnceAndKept)
{
    server.setAnswer(Host::chapterGlyphs, kGlyphPath, {200, quran_drawings::chapterGlyph(), "image/svg+xml"});
    EXPECT_EQ(runTask(repository().loadSurahNameSvg(7)).toUtf8(), quran_drawings::chapterGlyph());
    EXPECT_EQ(contents(glyphFile("7.svg")), quran_drawings::chapterGlyph());
    EXPECT_EQ(runTask(repository().loadSurahNameSvg(7)).toUtf8(), quran_drawings::chapterGlyph());
    // An ASSERT, because first() on the next line needs at least one recorded request.
    ASSERT_EQ(server.requestCount(Host::chapterGlyphs), 1);
    EXPECT_EQ(server.requests().first().target, kGlyphPath);
    EXPECT_TRUE(debug.lines().isEmpty());
}

// A zero-length file, such as an interrupted write could leave, must not count as a cached glyph,
// or the chapter would stay without its drawing.
TEST_F(MushafCacheTest, AnEmptyCachedGlyphAsksAgain)
{
    put(glyphFile("7.svg"), "");
    server.setAnswer(Host::chapterGlyphs, kGlyphPath, {200, quran_drawings::chapterGlyph(), "image/svg+xml"});
    EXPECT_EQ(runTask(repository().loadSurahNameSvg(7)).toUtf8(), quran_drawings::chapterGlyph());
    EXPECT_EQ(server.requestCount(Host::chapterGlyphs), 1);
}

// Every case gives the caller an empty string and leaves no file, so a later load can try again.
// They differ in the report: a 404 or an empty body is silent, while a wrong kind of content, too
// many bytes or a timeout writes one line.
TEST_F(MushafCacheTest, AGlyphAnswerThatIsNoDrawingIsNeitherAnsweredNorKept)
{
    // Set before the first call of repository(), which builds the object from sources. The short
    // limit lets the stalled case end after about 300 ms.
    sources.chapterGlyphTimeout = std::chrono::milliseconds(300);
    struct Case {
        const char *name;
        QuranFixtureServer::Answer answer;
        bool reported;
    };
    const Case cases[] = {
        {"not found", {404, "missing", "text/plain"}, false},
        {"empty", {200, QByteArray(), "image/svg+xml"}, false},
        {"a portal's page", {200, quran_drawings::htmlPage(), "text/html"}, true},
        {"oversized", {200, QByteArray(sources.maxChapterGlyphBytes + 1, ' '), "image/svg+xml"}, true},
        {"stalled", {200, quran_drawings::chapterGlyph(), "image/svg+xml", 0, true}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        debug.clear();
        // Replaces the answer of the previous case at the same path. The repository is shared by
        // all cases, so a result wrongly kept from one would show up in the next.
        server.setAnswer(Host::chapterGlyphs, kGlyphPath, c.answer);
        EXPECT_EQ(runTask(repository().loadSurahNameSvg(7)), QString());
        EXPECT_FALSE(QFile::exists(glyphFile("7.svg")));
        EXPECT_EQ(debug.count("Surah glyph load error for 7: "), c.reported ? 1 : 0);
    }
}

} // namespace
