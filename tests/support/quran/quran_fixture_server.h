#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "data/services/quran/quran_sources.h"
#include "loopback_http_server.h"

// Every outside Quran host on one loopback http port, each under its own base
// address (http://127.0.0.1:<port>/<host>/), so a request that goes to the
// wrong host finds nothing. A path answers what was set for it (with its
// query, or for any query), 404 otherwise; the request log keeps every
// request in order.
class QuranFixtureServer : public LoopbackHttpServer {
public:
    enum class Host {
        audioService,     // word-timed recitation: /api/qdc/audio/reciters/<id>/audio_files
        ayahAudio,        // per-ayah MP3s: /data/<folder><CCC><AAA>.mp3
        chapterAudio,     // per-chapter MP3s: /v1/quran/audio-url/<folder><CCC>.mp3
        quranApi,         // the REST service: /api/v4/...
        tafsirMirror,     // the pinned tafsir mirror
        pageFonts,        // /fonts/quran/hafs/v2/ttf/...
        chapterGlyphs,    // raw files of the chapter-name glyphs
        wordAudio,        // /wbw/...
        pageDrawings,     // the storage bucket of the page drawings
    };

    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Milliseconds before the answer starts.
        int delayMs = 0;
        // Headers and half the body, then nothing more (the connection stays open).
        bool stall = false;
        // Announces the whole length, sends half the body and closes.
        bool truncate = false;
        // Answers a byte range ("Range: bytes=a-b" or "a-") with 206, as media servers do.
        bool ranges = false;
    };

    struct Request {
        Host host;
        // Path and query under the host's base.
        QString target;
        QHash<QByteArray, QByteArray> headers;
    };

    QuranFixtureServer();

    QUrl baseUrl(Host host) const;
    // The sources of every host here, loopback http allowed.
    QuranSources sources(const QString &specialReciterFolder = QStringLiteral("special_reciter/")) const;

    // target: a path ("/api/...") answered for any query, or path?query for that query only.
    void setAnswer(Host host, const QString &target, Answer answer);
    const QList<Request> &requests() const { return m_requests; }
    int requestCount(Host host) const;
    void clearLog() { m_requests.clear(); }

    // The word-timed service's path for a reciter's chapter, and an answer
    // body listing one audio file with the given fields.
    static QString timingsPath(qint64 reciter);
    static QString timingsQuery(int chapter);
    static QByteArray audioFilesBody(const QString &audioUrl, const QByteArray &verseTimingsJson = "[]");
    // The REST service's verse search (/api/v4/search) and an answer body
    // listing the given results under search.results.
    static inline const QString kSearchPath = QStringLiteral("/api/v4/search");
    static QByteArray searchBody(const QJsonArray &results);
    // The word-audio host's path of one word's recording (/wbw/002_255_003.mp3).
    static QString wordAudioPath(int chapter, int ayah, int position);
    // The REST service's tafsir of an ayah from a source, and an answer body
    // whose first tafsir holds the text (HTML as the service sends it).
    static QString tafsirPath(qint64 sourceId, const QString &verseKey);
    static QByteArray tafsirBody(const QString &text);
    // The pinned mirror's file of an ayah in a work's directory, and a body
    // holding the text.
    static QString mirrorTafsirPath(const QString &owner, const QString &slug, int chapter, int ayah);
    static QByteArray mirrorTafsirBody(const QString &text);

protected:
    void serve(QTcpSocket *socket, const RequestHead &request) override;

private:
    void respond(QTcpSocket *socket, const Answer &answer, const QByteArray &range);

    QHash<QString, Answer> m_answers;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
};
