#include "data/services/quran/quran_sources.h"

#include "http/http_client.h"

QuranSources QuranSources::fromEntries(const Entries &entry)
{
    const auto host = [&](const char *key) {
        const auto value = entry(QString::fromLatin1(key));
        return value ? QUrl(*value) : QUrl();
    };
    QuranSources sources;
    sources.audioService = host("QURAN_AUDIO_SERVICE_URL");
    sources.ayahAudioHost = host("QURAN_AYAH_AUDIO_URL");
    sources.chapterAudioHost = host("QURAN_CHAPTER_AUDIO_URL");
    sources.specialReciterFolder = entry(QStringLiteral("QURAN_SPECIAL_RECITER_FOLDER")).value_or(QString());
    return sources;
}

bool QuranSources::isPlayableAddress(const QUrl &url) const
{
    return url.isValid() && !url.host().isEmpty() && HttpClient::isPermitted(url, allowLoopbackHttp);
}
