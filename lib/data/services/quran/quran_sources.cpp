/*
 * Builds the set of Quran hosts and names from a lookup of configuration entries, then turns those
 * hosts into addresses for page fonts, chapter glyphs and page drawings. An absent entry becomes
 * an empty value, and the address builders answer an empty URL for it, so a caller has one
 * condition to test before sending. The loopback setting reaches both new clients and the check on
 * audio addresses, which keeps the two under one rule.
 */
#include "data/services/quran/quran_sources.h"

#include "data/services/quran/quran_tafsir_source.h"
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
    sources.quranApi = host("QURAN_API_URL");
    sources.tafsirCdn = host("QURAN_TAFSIR_CDN_URL");
    sources.tafsirMirrorOwner = entry(QStringLiteral("QURAN_TAFSIR_MIRROR_OWNER")).value_or(QString());
    sources.pageFontHost = host("QURAN_PAGE_FONT_URL");
    sources.chapterGlyphHost = host("QURAN_CHAPTER_GLYPH_URL");
    sources.chapterGlyphOwner = entry(QStringLiteral("QURAN_CHAPTER_GLYPH_OWNER")).value_or(QString());
    sources.wordAudioHost = host("QURAN_WORD_AUDIO_URL");
    sources.pageDrawingHost = host("SUPABASE_URL");
#ifdef MIQVERA_TEST_SEAMS
    // End-to-end tests serve every Quran host from plain http on this
    // machine; a user's build never reaches a host without https.
    sources.allowLoopbackHttp = qEnvironmentVariableIntValue("MIQVERA_LOOPBACK_HTTP") == 1;
#endif
    for (const QuranTafsirSource::Row &row : QuranTafsirSource::kRows) {
        const qint64 id = row.id;
        const QString prefix = QStringLiteral("QURAN_TAFSIR_%1_").arg(id);
        const QString title = entry(prefix + QStringLiteral("TITLE")).value_or(QString());
        const QString slug = entry(prefix + QStringLiteral("SLUG")).value_or(QString());
        // One name is enough for an entry. The missing half stays empty: without a title a neutral
        // one is shown, without a slug the mirror is skipped.
        if (!title.isEmpty() || !slug.isEmpty())
            sources.tafsirNames.insert(id, {title, slug});
    }
    for (const qint64 id : kTranslatorIds) {
        // Trimmed first, so an entry of blanks counts as missing.
        const QString name = entry(QStringLiteral("QURAN_TRANSLATOR_%1").arg(id)).value_or(QString()).trimmed();
        if (!name.isEmpty())
            sources.translators.insert(id, name);
    }
    return sources;
}

bool QuranSources::isPlayableAddress(const QUrl &url) const
{
    // The host is tested separately because a URL can be valid without one, as a bare relative
    // path is.
    return url.isValid() && !url.host().isEmpty() && HttpClient::isPermitted(url, allowLoopbackHttp);
}

QUrl QuranSources::onHost(const QUrl &host, const QString &path)
{
    QUrl url = host;
    QString base = url.path();
    // Expects a path that starts with a slash. A host path of "/cdn//" and "/fonts/p1.ttf" join as
    // "/cdn/fonts/p1.ttf", with no doubled slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

QUrl QuranSources::pageFontUrl(int page) const
{
    return isSet(pageFontHost) ? onHost(pageFontHost, QStringLiteral("/fonts/quran/hafs/v2/ttf/p%1.ttf").arg(page))
                               : QUrl();
}

QUrl QuranSources::chapterGlyphUrl(int chapter) const
{
    // The owner is a path segment, so without it the address would point at a different place on
    // the host.
    if (!isSet(chapterGlyphHost) || chapterGlyphOwner.isEmpty())
        return QUrl();
    return onHost(chapterGlyphHost,
                  QStringLiteral("/%1/surah-name-glyphs/main/svg/%2.svg").arg(chapterGlyphOwner).arg(chapter));
}

QUrl QuranSources::pageDrawingUrl(int page) const
{
    if (!isSet(pageDrawingHost))
        return QUrl();
    // Drawings are numbered with three digits, unlike the fonts: page 7 asks for 007.svg and page
    // 604 for 604.svg.
    return onHost(pageDrawingHost, QStringLiteral("/storage/v1/object/public/quran-pages-ligature/madani/%1.svg")
                                       .arg(page, 3, 10, QLatin1Char('0')));
}

std::shared_ptr<HttpClient> QuranSources::clientOr(std::shared_ptr<HttpClient> given) const
{
    if (given)
        return given;
    // Only a client made here gets the loopback setting; a given one keeps its own options.
    HttpClient::Options options;
    options.allowLoopbackHttp = allowLoopbackHttp;
    return std::make_shared<HttpClient>(options);
}
