#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;

// Where the Quran features fetch from and how long they wait: the hosts, the
// special reciter's folder and every Quran time limit, in one place. The
// hosts come from the `.env` entries (see assets/.env.example); a host that
// is not set sends no request, and the feature fails as it would offline.
struct QuranSources {
    // The word-timed recitation service (timings and chapter audio).
    QUrl audioService;
    // The per-ayah MP3 host ("/data/<folder><chapter><ayah>.mp3").
    QUrl ayahAudioHost;
    // The per-chapter MP3 host ("/v1/quran/audio-url/<folder><chapter>.mp3").
    QUrl chapterAudioHost;
    // The special reciter's folder on the per-ayah host.
    QString specialReciterFolder;
    // The public Quran REST service ("/api/v4/...").
    QUrl quranApi;
    // The public CDN that serves the pinned tafsir mirror ("/gh/...").
    QUrl tafsirCdn;
    // The account that owns the mirror's repository on the CDN.
    QString tafsirMirrorOwner;
    // Per tafsir id: the title shown in the source picker and the work's
    // directory on the mirror; either may be missing.
    struct TafsirNames {
        QString title;
        QString slug;
    };
    QHash<qint64, TafsirNames> tafsirNames;
    // The translators of the built-in translations by translation id, as
    // they publish their names; a translation without one is named neutrally.
    QHash<qint64, QString> translators;
    static constexpr qint64 kTranslatorIds[] = {203, 85, 95, 149, 157, 161, 136, 79,
                                                83,  104, 74, 122, 82,  121, 138};
    // The per-page mushaf font host ("/fonts/quran/hafs/v2/ttf/p<page>.ttf").
    QUrl pageFontHost;
    // The raw-file host of the chapter-name glyphs and the account whose
    // repository holds them ("/<owner>/surah-name-glyphs/main/svg/<n>.svg").
    QUrl chapterGlyphHost;
    QString chapterGlyphOwner;
    // The word-by-word pronunciations ("/wbw/<CCC>_<AAA>_<WWW>.mp3").
    QUrl wordAudioHost;
    // The backend project, whose public storage holds the page drawings.
    QUrl pageDrawingHost;

    // The whole exchange for a chapter's timings.
    std::chrono::milliseconds audioTimingsTimeout{20000};
    // A timings answer larger than this is abandoned while it streams.
    qint64 maxAudioTimingsBytes = 2 * 1024 * 1024;
    // Each tafsir source's request, so that a fetch that needs both ends
    // within twice this.
    std::chrono::milliseconds tafsirTimeout{10000};
    // A tafsir answer larger than this is abandoned while it streams.
    qint64 maxTafsirBytes = 1024 * 1024;
    // A chapter's verses in one translation, and the list of translations on
    // offer: the whole exchange, and the largest body taken while it streams.
    std::chrono::milliseconds translationTimeout{15000};
    qint64 maxTranslationBytes = 4 * 1024 * 1024;
    std::chrono::milliseconds translationListTimeout{10000};
    qint64 maxTranslationListBytes = 1024 * 1024;
    // A page font, a chapter glyph and a page drawing: the whole exchange,
    // and the largest body taken (a font, glyph or drawing is far smaller;
    // anything larger is an error page or an attack).
    std::chrono::milliseconds pageFontTimeout{15000};
    qint64 maxPageFontBytes = 2 * 1024 * 1024;
    std::chrono::milliseconds chapterGlyphTimeout{15000};
    qint64 maxChapterGlyphBytes = 256 * 1024;
    std::chrono::milliseconds pageDrawingTimeout{20000};
    static constexpr qint64 kMaxPageDrawingBytes = 8 * 1024 * 1024;
    // The verse search: the whole exchange, and the largest answer taken
    // (a page of 20 hits is a few kilobytes).
    std::chrono::milliseconds searchTimeout{10000};
    qint64 maxSearchBytes = 2 * 1024 * 1024;
    // Tests only: plain http to a loopback address, for requests and for
    // audio addresses that answers name.
    bool allowLoopbackHttp = false;

    // From the configuration's entries (start-up passes the `.env` lookup).
    using Entries = std::function<std::optional<QString>(const QString &key)>;
    static QuranSources fromEntries(const Entries &entry);

    // Whether a host is configured, and a path under it (appended to the
    // host's own path).
    static bool isSet(const QUrl &host) { return host.isValid() && !host.host().isEmpty(); }
    static QUrl onHost(const QUrl &host, const QString &path);

    // Where page fonts, chapter glyphs and page drawings are fetched; empty
    // when their host is not set.
    QUrl pageFontUrl(int page) const;
    QUrl chapterGlyphUrl(int chapter) const;
    QUrl pageDrawingUrl(int page) const;

    // The given client, or a new one that follows these sources' rule on
    // loopback http.
    std::shared_ptr<HttpClient> clientOr(std::shared_ptr<HttpClient> given) const;

    // Whether an audio address from an answer may reach a player: https, or
    // http to a loopback address when allowed.
    bool isPlayableAddress(const QUrl &url) const;
};
