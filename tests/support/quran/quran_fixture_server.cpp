/*
 * Stands in for several web hosts on one port by treating the first path segment of a request as
 * the host's name. A test stores answers under host name plus target, and hands the code under
 * test the addresses from sources(), which carry the same names. serve() rebuilds that key from
 * the incoming request, logs it and picks the answer, then respond() writes the HTTP reply at once
 * or after a delay. An answer has to be set before its request arrives, or the request gets a 404.
 * The static helpers build matching targets and bodies for setAnswer().
 */
#include "quran/quran_fixture_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Read in both directions: nameOf() goes from host to name, serve() from name to host. A Host
// without an entry here would get an empty name, and no request could reach it.
const QList<std::pair<QuranFixtureServer::Host, QString>> &hostNames()
{
    using Host = QuranFixtureServer::Host;
    static const QList<std::pair<Host, QString>> names = {
        {Host::audioService, QStringLiteral("audio-service")}, {Host::ayahAudio, QStringLiteral("ayah-audio")},
        {Host::chapterAudio, QStringLiteral("chapter-audio")}, {Host::quranApi, QStringLiteral("quran-api")},
        {Host::tafsirMirror, QStringLiteral("tafsir-mirror")}, {Host::pageFonts, QStringLiteral("page-fonts")},
        {Host::chapterGlyphs, QStringLiteral("chapter-glyphs")}, {Host::wordAudio, QStringLiteral("word-audio")},
        {Host::pageDrawings, QStringLiteral("page-drawings")},
    };
    return names;
}

QString nameOf(QuranFixtureServer::Host host)
{
    for (const auto &[candidate, name] : hostNames()) {
        if (candidate == host)
            return name;
    }
    return QString();
}

// The target must begin with "/", since the two parts are simply joined: quranApi and
// "/api/v4/search" give "quran-api/api/v4/search", the string serve() looks up.
QString key(QuranFixtureServer::Host host, const QString &target) { return nameOf(host) + target; }

} // namespace

QuranFixtureServer::QuranFixtureServer() : LoopbackHttpServer("the Quran fixture server") {}

QUrl QuranFixtureServer::baseUrl(Host host) const
{
    // There is no slash at the end, so a path that begins with "/" can follow directly.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(nameOf(host)));
}

QuranSources QuranFixtureServer::sources(const QString &specialReciterFolder) const
{
    QuranSources sources;
    sources.audioService = baseUrl(Host::audioService);
    sources.ayahAudioHost = baseUrl(Host::ayahAudio);
    sources.chapterAudioHost = baseUrl(Host::chapterAudio);
    sources.specialReciterFolder = specialReciterFolder;
    sources.quranApi = baseUrl(Host::quranApi);
    sources.tafsirCdn = baseUrl(Host::tafsirMirror);
    sources.pageFontHost = baseUrl(Host::pageFonts);
    sources.chapterGlyphHost = baseUrl(Host::chapterGlyphs);
    sources.chapterGlyphOwner = QStringLiteral("glyph-owner");
    sources.pageDrawingHost = baseUrl(Host::pageDrawings);
    sources.wordAudioHost = baseUrl(Host::wordAudio);
    sources.allowLoopbackHttp = true;
    return sources;
}

QString QuranFixtureServer::wordAudioPath(int chapter, int ayah, int position)
{
    // Pads to at least three digits, so chapter 112, ayah 1, position 4 gives
    // "/wbw/112_001_004.mp3".
    const auto digits = [](int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); };
    return QStringLiteral("/wbw/") + digits(chapter) + QLatin1Char('_') + digits(ayah) + QLatin1Char('_') +
           digits(position) + QStringLiteral(".mp3");
}

void QuranFixtureServer::setAnswer(Host host, const QString &target, Answer answer)
{
    // A second answer for the same host and target replaces the first. clearLog() leaves the
    // answers in place.
    m_answers.insert(key(host, target), std::move(answer));
}

int QuranFixtureServer::requestCount(Host host) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [host](const Request &request) { return request.host == host; }));
}

QString QuranFixtureServer::timingsPath(qint64 reciter)
{
    return QStringLiteral("/api/qdc/audio/reciters/%1/audio_files").arg(reciter);
}

QString QuranFixtureServer::timingsQuery(int chapter)
{
    // Has no leading "?", so a caller that wants an answer for one chapter only joins it to
    // timingsPath() with one. Queries are compared as text, so the parameter order counts.
    return QStringLiteral("chapter=%1&segments=true").arg(chapter);
}

QByteArray QuranFixtureServer::audioFilesBody(const QString &audioUrl, const QByteArray &verseTimingsJson)
{
    // Both arguments are spliced in unescaped: the URL must not contain quotes or backslashes, and
    // the timings must already be valid JSON. The id, chapter and duration are the same for every
    // call.
    return R"({"audio_files":[{"id":1,"chapter_id":1,"duration":1000,"audio_url":")" + audioUrl.toUtf8() +
           R"(","verse_timings":)" + verseTimingsJson + "}]}";
}

void QuranFixtureServer::serve(QTcpSocket *socket, const RequestHead &request)
{
    const QString &target = request.target;
    const QHash<QByteArray, QByteArray> &headers = request.headers;
    // "/<host>/<path>?<query>"
    const QString hostName = target.section(QLatin1Char('/'), 1, 1);
    // Drops the leading slash and the name but keeps the next slash:
    // "/quran-api/api/v4/search?q=x" leaves "/api/v4/search?q=x".
    const QString rest = target.mid(hostName.size() + 1);
    const auto host = std::find_if(hostNames().cbegin(), hostNames().cend(),
                                   [&](const auto &entry) { return entry.second == hostName; });
    Answer answer{404, "not found"};
    if (host != hostNames().cend()) {
        // Logged before the answer is chosen, so requests that end in a 404 count too. A request
        // whose first segment names no host is not logged.
        m_requests.append({host->first, rest, headers});
        const QString path = rest.section(QLatin1Char('?'), 0, 0);
        // The exact target with its query wins, then the path alone, then the 404.
        answer = m_answers.value(hostName + rest, m_answers.value(hostName + path, answer));
    }
    const QByteArray range = headers.value("range");
    if (answer.delayMs > 0) {
        QPointer<QTcpSocket> guarded(socket);
        // The socket may be deleted during the wait, hence the guarded pointer. Answer and range
        // are copied because this call's locals are gone by then, and having the server as context
        // cancels the timer if the server is destroyed.
        QTimer::singleShot(answer.delayMs, this, [this, guarded, answer, range]() {
            if (guarded)
                respond(guarded, answer, range);
        });
        return;
    }
    respond(socket, answer, range);
}

void QuranFixtureServer::respond(QTcpSocket *socket, const Answer &answer, const QByteArray &range)
{
    int status = answer.status;
    QByteArray body = answer.body;
    QByteArray extra;
    if (answer.ranges && status == 200) {
        extra = "Accept-Ranges: bytes\r\n";
        if (range.startsWith("bytes=")) {
            const QList<QByteArray> bounds = range.mid(6).split('-');
            const qint64 first = bounds.value(0).toLongLong();
            // An open end means the last byte: "bytes=4-" on a 10-byte body covers 4 to 9.
            const qint64 last = bounds.value(1).isEmpty() ? body.size() - 1 : bounds.value(1).toLongLong();
            if (first < body.size() && first <= last) {
                // An end past the body is cut back, so "bytes=2-99" on 10 bytes sends 2 to 9,
                // which is 8 bytes. A start at or past the end gets the 416 below, as does every
                // range on an empty body.
                const qint64 to = std::min<qint64>(last, body.size() - 1);
                extra += "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(to) + '/' +
                         QByteArray::number(body.size()) + "\r\n";
                body = body.mid(first, to - first + 1);
                status = 206;
            } else {
                extra += "Content-Range: bytes */" + QByteArray::number(body.size()) + "\r\n";
                body.clear();
                status = 416;
            }
        }
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n" + extra;
    // Counted after the range cut but before any halving below, so a stalled or truncated answer
    // announces more bytes than it sends.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    if (answer.stall || answer.truncate) {
        socket->write(out + body.left(body.size() / 2));
        if (answer.stall) {
            // Returning here skips the disconnect, which keeps the client waiting. If both flags
            // are set, stall wins. The list holds guarded pointers and does not own the sockets.
            m_held.append(socket);
            return;
        }
    } else {
        socket->write(out + body);
    }
    // Qt sends the data still waiting to be written before it closes the connection.
    socket->disconnectFromHost();
}

QByteArray QuranFixtureServer::searchBody(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("search"), QJsonObject{{QStringLiteral("results"), results}}}})
        .toJson(QJsonDocument::Compact);
}

QString QuranFixtureServer::tafsirPath(qint64 sourceId, const QString &verseKey)
{
    return QStringLiteral("/api/v4/tafsirs/%1/by_ayah/%2").arg(sourceId).arg(verseKey);
}

QByteArray QuranFixtureServer::tafsirBody(const QString &text)
{
    const QJsonObject tafsir{{QStringLiteral("resource_id"), 0}, {QStringLiteral("text"), text}};
    return QJsonDocument(QJsonObject{{QStringLiteral("tafsirs"), QJsonArray{tafsir}}}).toJson(QJsonDocument::Compact);
}

QString QuranFixtureServer::mirrorTafsirPath(const QString &owner, const QString &slug, int chapter, int ayah)
{
    // The revision is part of the lookup key, so a client asking for a different one does not
    // match an answer set under this path.
    return QStringLiteral("/gh/%1/tafsir_api@22792639604f783a54138e07c83811654479b7a4/tafsir/%2/%3/%4.json")
        .arg(owner, slug)
        .arg(chapter)
        .arg(ayah);
}

QByteArray QuranFixtureServer::mirrorTafsirBody(const QString &text)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson(QJsonDocument::Compact);
}
