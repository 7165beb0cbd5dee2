#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

#include "data/services/content_pack_service.h"
#include "data/services/quran/quran_sources.h"
#include "domain/models/quran/quran_record_errors.h"
#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/surah.h"
#include "utils/recently_used.h"

class HttpClient;

// The recitation service answered, but not with audio for the chapter.
class QuranAudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one access point of the Quran views to Quran content: the chapter, juz
// and reciter lists, chapters and pages with their words, ayahs by id (all
// from the Quran pack; the lists kept in memory once read, the most recently
// used chapters and pages too, failures never kept) and a chapter's
// recitation audio by reciter.
//
// The pack's database is taken for each read and never held across a wait,
// so a pack update is read from the next query on.
class QuranRepository {
public:
    explicit QuranRepository(std::shared_ptr<ContentPackService> contentPack, QuranSources sources = {},
                             std::shared_ptr<HttpClient> http = nullptr);
    virtual ~QuranRepository();
    QuranRepository(const QuranRepository &) = delete;
    QuranRepository &operator=(const QuranRepository &) = delete;

    // How many of the chapters and pages read last stay in memory: a reader
    // going through the whole mushaf would otherwise hold all 604 pages.
    static constexpr qsizetype kKeptChapters = 8;
    static constexpr qsizetype kKeptPages = 32;

    const QuranSources &sources() const { return m_sources; }

    QCoro::Task<QList<Surah>> fetchSurahList();
    QCoro::Task<QList<Juz>> fetchJuzList();
    virtual QCoro::Task<QList<Reciter>> fetchReciters();
    // The chapter's ayahs in order, with words and the base translation.
    QCoro::Task<QList<QuranVerse>> fetchSurahWithTranslation(int chapter);
    // Mushaf page 1..604. Requests for a page that is being read share that read.
    QCoro::Task<QuranPage> fetchPage(int page);
    // The page when it is among those read last.
    std::optional<QuranPage> cachedPage(int page) const;
    // The ayahs of the ids in order of first occurrence, with the base
    // translation; ids without words are left out.
    QCoro::Task<QList<QuranVerse>> fetchVersesWithTranslationByIds(QList<qint64> ids);

    // A chapter's recitation by a reciter: imported reciters (ids from 10000)
    // from their MP3 folders, the special reciter (200) per ayah with the
    // pack's timings, any other from the word-timed service.
    virtual QCoro::Task<ChapterAudioFile> fetchAudioTimings(qint64 reciterId, int chapter);
    // Whether this build was given the host a reciter's recitation comes
    // from: without it no connection will help, and the screens say so.
    virtual bool servesRecitationOf(const Reciter &reciter) const;
    static QString recitationNotInBuildMessage() { return QStringLiteral("Recitation is not available in this build."); }

    // The mushaf page's drawing as last stored on disk (gzip-compressed, an
    // older plain copy moved over on first read), or "" when there is none
    // that can be read. Never fails.
    static QString readCachedSvgPage(int page);
    // Stores the drawing for the next read, replacing any earlier copy.
    // Never fails.
    static void writeCachedSvgPage(int page, const QString &svg);
    // The chapter-name drawing from disk, else from the glyph host (stored
    // when it is a drawing), or "" when it cannot be had. Never fails.
    QCoro::Task<QString> loadSurahNameSvg(int chapter);
    // Whether the bytes are a drawing the SVG renderer can draw: only these
    // are kept, so an error page or an empty answer is never cached.
    static bool isDrawableSvg(const QByteArray &svg);

private:
    struct PendingPage;
    struct PageWaiter;

    std::shared_ptr<SqliteDatabase> database() const;
    void loadPage(int page, std::shared_ptr<PendingPage> pending);

    QCoro::Task<ChapterAudioFile> importedReciterAudio(qint64 reciterId, int chapter);
    QCoro::Task<ChapterAudioFile> specialReciterAudio(int chapter);
    QCoro::Task<ChapterAudioFile> serviceAudio(qint64 reciterId, int chapter);
    QCoro::Task<int> ayahCount(int chapter);
    QStringList ayahUrls(const QString &folder, int chapter, int ayahs) const;

    std::shared_ptr<ContentPackService> m_contentPack;
    QuranSources m_sources;
    std::shared_ptr<HttpClient> m_http;

    RecentlyUsed<int, QuranPage> m_pages{kKeptPages};
    QHash<int, std::shared_ptr<PendingPage>> m_pagesInFlight;
    RecentlyUsed<int, QList<QuranVerse>> m_chapters{kKeptChapters};
    std::optional<QList<Surah>> m_surahs;
    std::optional<QList<Juz>> m_juzs;
    std::optional<QList<Reciter>> m_reciters;
    // Page reads run from the event loop, so that requests arriving together
    // share one; they are dropped with the repository.
    std::unique_ptr<QObject> m_loopContext;
};
