// The recitation audio of QuranRepository: which source serves a reciter, and
// the addresses and timings each source gives for a chapter.
#include "data/repositories/quran/quran_repository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "data/repositories/quran/quran_pack_reader.h"
#include "domain/models/quran/quran_record_errors.h"
#include "http/http_client.h"
#include "sqlite/sqlite_database.h"
#include "utils/debug_print.h"

namespace {

constexpr qint64 kSpecialReciter = 200;
constexpr qint64 kFirstImportedReciter = 10000;

// Pads with zeros to three digits: 7 gives 007 and 114 stays 114. Longer numbers are not cut.
QString threeDigits(int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); }

bool isSet(const QUrl &host) { return QuranSources::isSet(host); }
QUrl onHost(const QUrl &host, const QString &path) { return QuranSources::onHost(host, path); }

QString audioFailureText(const std::exception &error) { return QString::fromUtf8(error.what()); }

} // namespace

// The id alone picks the source: 9999 still goes to the service, 10000 to the imported folders.
// servesRecitationOf splits the ids in the same way, so a new range has to be added to both.
QCoro::Task<ChapterAudioFile> QuranRepository::fetchAudioTimings(qint64 reciterId, int chapter)
{
    if (reciterId >= kFirstImportedReciter) {
        QCoro::Task<ChapterAudioFile> imported = importedReciterAudio(reciterId, chapter);
        const ChapterAudioFile file = co_await imported;
        co_return file;
    }
    if (reciterId == kSpecialReciter) {
        QCoro::Task<ChapterAudioFile> special = specialReciterAudio(chapter);
        const ChapterAudioFile file = co_await special;
        co_return file;
    }
    QCoro::Task<ChapterAudioFile> service = serviceAudio(reciterId, chapter);
    const ChapterAudioFile file = co_await service;
    co_return file;
}

// Tests only the configuration. An imported reciter may still be refused by importedReciterAudio
// for being unavailable or having no folder, even when this answers true.
bool QuranRepository::servesRecitationOf(const Reciter &reciter) const
{
    if (reciter.id >= kFirstImportedReciter)
        return isSet(reciter.perAyahFiles ? m_sources.ayahAudioHost : m_sources.chapterAudioHost);
    if (reciter.id == kSpecialReciter)
        return isSet(m_sources.ayahAudioHost) && !m_sources.specialReciterFolder.isEmpty();
    return isSet(m_sources.audioService);
}

QCoro::Task<int> QuranRepository::ayahCount(int chapter)
{
    // Uses the surah list that fetchSurahList keeps, so the pack is read for it only until one
    // read has succeeded.
    QCoro::Task<QList<Surah>> listing = fetchSurahList();
    const QList<Surah> surahs = co_await listing;
    const auto found =
        std::find_if(surahs.cbegin(), surahs.cend(), [chapter](const Surah &surah) { return surah.number == chapter; });
    // An unknown chapter and a count of 0 or less both throw. The callers rely on this: they take
    // the first entry of the address list built from the count, which must not be empty.
    if (found == surahs.cend() || found->ayahCount <= 0)
        throw QuranStateError("No element");
    co_return found->ayahCount;
}

// Gives one address per ayah, in order from 1. With folder "abc/", chapter 2 and ayah 5 the path
// is /data/abc/002005.mp3. No slash is put between folder and number, so a separator has to be
// part of the folder.
QStringList QuranRepository::ayahUrls(const QString &folder, int chapter, int ayahs) const
{
    QStringList urls;
    urls.reserve(ayahs);
    const QString prefix = QStringLiteral("/data/") + folder + threeDigits(chapter);
    for (int ayah = 1; ayah <= ayahs; ++ayah)
        urls << onHost(m_sources.ayahAudioHost, prefix + threeDigits(ayah) + QStringLiteral(".mp3")).toString();
    return urls;
}

// Finds the reciter in the kept list and builds addresses only; no verse timings are filled in.
// Depending on perAyahFiles the result has an address for each ayah, or a single one for the whole
// chapter.
QCoro::Task<ChapterAudioFile> QuranRepository::importedReciterAudio(qint64 reciterId, int chapter)
{
    QCoro::Task<QList<Reciter>> listing = fetchReciters();
    const QList<Reciter> reciters = co_await listing;
    const auto found = std::find_if(reciters.cbegin(), reciters.cend(),
                                    [reciterId](const Reciter &reciter) { return reciter.id == reciterId; });
    if (found == reciters.cend())
        throw QuranStateError("No element");
    const Reciter reciter = *found;
    // A missing folder becomes an empty one, so a single test below refuses both.
    const QString folder = reciter.audioFolder.value_or(QString());
    if (!reciter.available || folder.isEmpty())
        throw QuranStateError("This reciter is currently unavailable.");
    const QUrl &host = reciter.perAyahFiles ? m_sources.ayahAudioHost : m_sources.chapterAudioHost;
    if (!isSet(host)) {
        // The thrown text is the same as for an unavailable reciter; only the log tells that a
        // host is missing, and which kind.
        debugPrint(QStringLiteral("⚠️ No %1 MP3 host is configured for reciter %2")
                       .arg(reciter.perAyahFiles ? QStringLiteral("per-ayah") : QStringLiteral("per-chapter"))
                       .arg(reciterId));
        throw QuranStateError("This reciter is currently unavailable.");
    }

    ChapterAudioFile file;
    file.id = reciterId;
    if (reciter.perAyahFiles) {
        QCoro::Task<int> counting = ayahCount(chapter);
        const int ayahs = co_await counting;
        file.verseAudioUrls = ayahUrls(folder, chapter, ayahs);
        // The chapter address is the first ayah's file here, so audioUrl is filled in both forms.
        file.audioUrl = file.verseAudioUrls.first();
    } else {
        // Folder "abc/" and chapter 7 give the path /v1/quran/audio-url/abc/007.mp3.
        file.audioUrl = onHost(host, QStringLiteral("/v1/quran/audio-url/") + folder + threeDigits(chapter) +
                                         QStringLiteral(".mp3"))
                            .toString();
    }
    co_return file;
}

QCoro::Task<ChapterAudioFile> QuranRepository::specialReciterAudio(int chapter)
{
    try {
        // Tested before anything is read, and inside the try, so that a missing setting is logged
        // like the other failures.
        if (!isSet(m_sources.ayahAudioHost) || m_sources.specialReciterFolder.isEmpty())
            throw QuranStateError("the special reciter's host or folder is not configured");
        QCoro::Task<int> counting = ayahCount(chapter);
        const int ayahs = co_await counting;
        ChapterAudioFile file;
        file.id = kSpecialReciter;
        file.verseAudioUrls = ayahUrls(m_sources.specialReciterFolder, chapter, ayahs);
        file.audioUrl = file.verseAudioUrls.first();
        // The database is taken only now, after the wait for the count. A failure to read the
        // timings fails the whole call, although the addresses are already built.
        file.verseTimings = quran_pack::readReciterTimings(*database(), kSpecialReciter, chapter);
        co_return file;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Error fetching special reciter timings: ") + audioFailureText(error));
        throw;
    }
}

// Asks the service for one chapter and narrows the answer step by step. The error type tells what
// went wrong: QuranAudioError for another status or an empty list, QuranFormatError for bad JSON
// or a refused address, QuranRecordTypeError for JSON of the wrong shape. Each is logged once and
// passed on.
QCoro::Task<ChapterAudioFile> QuranRepository::serviceAudio(qint64 reciterId, int chapter)
{
    try {
        if (!isSet(m_sources.audioService))
            throw QuranStateError("the recitation service's address is not configured");
        HttpRequest request;
        request.url = onHost(m_sources.audioService,
                             QStringLiteral("/api/qdc/audio/reciters/%1/audio_files").arg(reciterId));
        // Reciter 7 and chapter 2 ask for
        // /api/qdc/audio/reciters/7/audio_files?chapter=2&segments=true.
        request.url.setQuery(QStringLiteral("chapter=%1&segments=true").arg(chapter));
        // A stalled service must not leave the player waiting for ever.
        request.deadline = m_sources.audioTimingsTimeout;
        request.maxResponseBytes = m_sources.maxAudioTimingsBytes;
        QCoro::Task<HttpResponse> sending = m_http->send(request);
        const HttpResponse response = co_await sending;
        // Only 200 is accepted; another success status, such as 204, throws as well.
        if (response.status != 200)
            throw QuranAudioError("Failed to fetch audio timings: " + std::to_string(response.status));

        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw QuranFormatError("the audio timings are not JSON: " + parseError.errorString().toStdString());
        // If the top level is not an object, object() is empty and the value undefined, so the
        // list test below catches that case too.
        const QJsonValue files = document.object().value(QStringLiteral("audio_files"));
        if (!files.isArray())
            throw QuranRecordTypeError("audio_files is not a list");
        const QJsonArray list = files.toArray();
        if (list.isEmpty())
            throw QuranAudioError("No audio files found for chapter " + std::to_string(chapter));
        if (!list.first().isObject())
            throw QuranRecordTypeError("an audio file is not a map");
        // Only the first entry of the list is used; later ones are ignored.
        const ChapterAudioFile file = ChapterAudioFile::fromJson(list.first().toObject().toVariantMap());

        // Addresses from the network are data: only what a player may fetch
        // over the network passes.
        QStringList addresses = file.verseAudioUrls;
        // An empty chapter address is left out of the check rather than refused.
        if (!file.audioUrl.isEmpty())
            addresses << file.audioUrl;
        for (const QString &address : addresses) {
            // One refused address rejects the whole file, ayah addresses included. The message
            // names the scheme only, not the address.
            if (!m_sources.isPlayableAddress(QUrl(address)))
                throw QuranFormatError("an audio address is not https: " + QUrl(address).scheme().toStdString());
        }
        co_return file;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Error fetching audio timings: ") + audioFailureText(error));
        throw;
    }
}
