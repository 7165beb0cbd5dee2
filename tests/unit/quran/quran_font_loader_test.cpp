/*
 * Runs the page font loader against a local fixture server and a temporary documents directory,
 * checking what it downloads, caches on disk and registers with Qt. A test sets the server's
 * answer or plants a cached file, runs the load to its end, then looks at the request count, the
 * file and the reported family. Qt's font database belongs to the whole process, so the fixture
 * clears it after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include "data/services/quran/quran_font_loader.h"
#include "checkout_path.h"
#include "debug_print_capture.h"
#include "qt_printers.h"
#include "paths/app_directories.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"

namespace {

using Host = QuranFixtureServer::Host;

const QString kFallback = QStringLiteral("Fallback Face");

QByteArray kitFont(const QString &name)
{
    // The macro must expand to a string literal, since it is joined to the slash at compile time.
    QFile file(checkoutPath(MIQVERA_QURAN_PAGE_FONTS "/") + name);
    // A file that cannot be opened gives empty bytes and no error here, so a wrong checkout path
    // shows up later as a font that fails to load.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fontPath(int page) { return QStringLiteral("/fonts/quran/hafs/v2/ttf/p%1.ttf").arg(page); }

class QuranFontLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the old directory so TearDown can put it back. That happens before the fixture's
        // members are destroyed, so the application never points at the deleted temporary
        // directory.
        m_previousDocuments = AppDirectories::documents();
        AppDirectories::setDocuments(documents.path());
    }
    // The page fonts a case registered stay in the process's font database;
    // the next case must meet their families free again.
    void TearDown() override
    {
        QFontDatabase::removeAllApplicationFonts();
        AppDirectories::setDocuments(m_previousDocuments);
    }

    // Built on first use, not in SetUp, so a test can still change sources beforehand, as the one
    // with the short timeout does. Later calls return the same loader with whatever it has already
    // loaded.
    QuranFontLoader &loader()
    {
        if (!m_loader)
            m_loader = std::make_unique<QuranFontLoader>(sources, kFallback);
        return *m_loader;
    }

    void serveFont(int page, const QByteArray &bytes, int status = 200)
    {
        server.setAnswer(Host::pageFonts, fontPath(page), {status, bytes, "font/ttf"});
    }
    void putCached(int page, const QByteArray &bytes)
    {
        QDir().mkpath(documents.filePath("quran_qcf_fonts"));
        // The file is closed, and its bytes flushed, when this object goes out of scope, so the
        // cached font is complete before the loader looks for it.
        QFile file(cachedPath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString cachedPath(int page) const { return documents.filePath(QStringLiteral("quran_qcf_fonts/%1.ttf").arg(page)); }

    // The load's failure text, or "" when it succeeded.
    QString failureOf(int page)
    {
        try {
            // Waits for the load to finish; a failure arrives here as an exception and its text
            // becomes the result.
            runTask(loader().loadFontForPage(page));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    QTemporaryDir documents;
    // The order of the members matters: sources is initialised from server, and the loader,
    // declared last, is destroyed first, while the server and the directory still exist.
    QuranFixtureServer server;
    QuranSources sources = server.sources();
    DebugPrintCapture debug;

private:
    QString m_previousDocuments;
    std::unique_ptr<QuranFontLoader> m_loader;
};

TEST_F(QuranFontLoaderTest, CallsForOnePageShareOneDownloadAndRegistration)
{
    serveFont(5, kitFont("p5.ttf"));
    const int familiesBefore = QFontDatabase::families().count(QStringLiteral("QCF_P5"));
    // Both loads are requested before either is waited for, so the second has to join the first
    // instead of starting its own download.
    QCoro::Task<void> first = loader().loadFontForPage(5);
    QCoro::Task<void> second = loader().loadFontForPage(5);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(server.requestCount(Host::pageFonts), 1);
    // Shows that the family was free at the start, so the single entry found afterwards comes from
    // these loads.
    EXPECT_EQ(familiesBefore, 0);
    EXPECT_EQ(QFontDatabase::families().count(QStringLiteral("QCF_P5")), 1);
    EXPECT_TRUE(loader().isPageFontLoaded(5));
    EXPECT_EQ(loader().getFontFamilyForPage(5), QStringLiteral("QCF_P5"));
    EXPECT_EQ(QFile(cachedPath(5)).size(), kitFont("p5.ttf").size());

    // A loaded page touches neither the file nor the network.
    QFile::remove(cachedPath(5));
    // With the cached file gone, a second look at the disk would lead to another request and a new
    // file. Neither appears, so the loader answers from memory.
    runTask(loader().loadFontForPage(5));
    EXPECT_EQ(server.requestCount(Host::pageFonts), 1);
    EXPECT_FALSE(QFile::exists(cachedPath(5)));
}

TEST_F(QuranFontLoaderTest, ACachedFontRegistersWithoutARequest)
{
    // No answer is set up on the server, so the font can only come from the planted file.
    putCached(5, kitFont("p5.ttf"));
    runTask(loader().loadFontForPage(5));
    EXPECT_EQ(server.requestCount(Host::pageFonts), 0);
    EXPECT_EQ(loader().getFontFamilyForPage(5), QStringLiteral("QCF_P5"));
    EXPECT_EQ(loader().getFontFamilyForPage(6), kFallback);
    EXPECT_FALSE(loader().isPageFontLoaded(6));
}

TEST_F(QuranFontLoaderTest, ANotFoundFontWritesNothingAndIsAskedForAgain)
{
    serveFont(5, "missing", 404);
    EXPECT_EQ(failureOf(5), QStringLiteral("Failed to download font p5 (HTTP 404)"));
    EXPECT_FALSE(QFile::exists(cachedPath(5)));
    // The failure is both thrown to the caller and printed, and printed just once.
    EXPECT_EQ(debug.count("Error loading font for page 5: Failed to download font p5 (HTTP 404)"), 1);
    EXPECT_EQ(loader().getFontFamilyForPage(5), kFallback);

    serveFont(5, kitFont("p5.ttf"));
    EXPECT_EQ(failureOf(5), QString());
    // One request for the 404 and one for the good answer: a failed load is not remembered and the
    // page can be tried again.
    EXPECT_EQ(server.requestCount(Host::pageFonts), 2);
}

TEST_F(QuranFontLoaderTest, BodiesThatAreNoUsableFontAreNeitherRegisteredNorKept)
{
    // Set before the first loader() call, so the loader is built with it and the stalled answer
    // fails after 300 ms.
    sources.pageFontTimeout = std::chrono::milliseconds(300);
    struct Case {
        const char *name;
        QuranFixtureServer::Answer answer;
    };
    // Every answer has status 200, so the loader cannot rely on the status and must judge the
    // body. The oversized one is a single byte over the limit, and the stalled one carries a good
    // font, so only the wait can make it fail.
    const Case cases[] = {
        {"a portal's page", {200, "<!DOCTYPE html><html></html>", "text/html"}},
        {"cut short", {200, kitFont("p5_truncated.ttf"), "font/ttf"}},
        {"oversized", {200, QByteArray(sources.maxPageFontBytes + 1, 't'), "font/ttf"}},
        {"stalled", {200, kitFont("p5.ttf"), "font/ttf", 0, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer(Host::pageFonts, fontPath(5), c.answer);
        // One loader goes through all four cases on page 5, so each failure must leave the page
        // free to be asked for again.
        EXPECT_NE(failureOf(5), QString());
        EXPECT_FALSE(loader().isPageFontLoaded(5));
        EXPECT_FALSE(QFile::exists(cachedPath(5)));
    }
}

TEST_F(QuranFontLoaderTest, ADamagedCachedFontIsReplacedByADownload)
{
    putCached(5, kitFont("p5_truncated.ttf"));
    serveFont(5, kitFont("p5.ttf"));
    EXPECT_EQ(failureOf(5), QString());
    EXPECT_EQ(server.requestCount(Host::pageFonts), 1);
    // The size matches the whole font, so the truncated file was overwritten and the next start
    // will not meet it again.
    EXPECT_EQ(QFile(cachedPath(5)).size(), kitFont("p5.ttf").size());
    EXPECT_EQ(loader().getFontFamilyForPage(5), QStringLiteral("QCF_P5"));
}

TEST_F(QuranFontLoaderTest, AFontWhoseFamilyIsTakenIsRefused)
{
    serveFont(5, kitFont("p5.ttf"));
    runTask(loader().loadFontForPage(5));
    // Page 6 answering page 5's font, and a page answering a face the
    // application already has.
    serveFont(6, kitFont("p5.ttf"));
    // Page 6 receives a valid font, but its family is QCF_P5, which page 5 already registered.
    // Accepting it would tie page 6 to another page's glyphs.
    EXPECT_NE(failureOf(6), QString());
    EXPECT_EQ(loader().getFontFamilyForPage(6), kFallback);
    EXPECT_FALSE(QFile::exists(cachedPath(6)));

    // A new loader has loaded nothing itself, so it can only learn that the family is taken from
    // the process-wide font database.
    QuranFontLoader second(sources, kFallback);
    serveFont(2, kitFont("p5.ttf"));
    try {
        runTask(second.loadFontForPage(2));
        // Reached only if the load did not throw; without it a wrongly accepted font would pass
        // unnoticed.
        ADD_FAILURE() << "a family already registered was taken";
    } catch (const QuranFontError &error) {
        EXPECT_STREQ(error.what(), "the font's family QCF_P5 is already in use");
    }
    EXPECT_EQ(QFontDatabase::families().count(QStringLiteral("QCF_P5")), 1);
}

} // namespace
