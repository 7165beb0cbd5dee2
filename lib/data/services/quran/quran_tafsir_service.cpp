/*
 * Answers one ayah's tafsir as plain text. A fetch looks in the memory cache, checks the verse
 * key, asks the REST service, turns to the mirror when that gave nothing, and stores the stripped
 * text. Both sources turn their own request and format failures into an empty string, which is the
 * signal to move on; fetch throws when neither gave a text. The cache table and the list of keys
 * in order of use describe the same entries, so they have to change together.
 */
#include "data/services/quran/quran_tafsir_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

#include "domain/models/quran/quran_record_errors.h"
#include "http/http_client.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"

namespace {

// The mirror's texts at a revision that is known to match the slugs.
const QString kMirrorRevision = QStringLiteral("22792639604f783a54138e07c83811654479b7a4");

bool isSet(const QUrl &host) { return host.isValid() && !host.host().isEmpty(); }

// A verse-key part: decimal digits only, within 1..max.
bool isNumberWithin(const QString &text, int max)
{
    // At most three characters, so toInt below cannot overflow. Leading zeros are allowed: "007"
    // counts as 7.
    if (text.isEmpty() || text.size() > 3)
        return false;
    // Compared with the ASCII digits because QChar::isDigit also accepts digits of other scripts.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int number = text.toInt();
    // The lower bound rejects "0" and "000", which pass the digit test.
    return number >= 1 && number <= max;
}

// The host's address with the segments appended, each percent-encoded.
QUrl onHost(const QUrl &host, const QStringList &segments)
{
    // The path stays in encoded form throughout. A slash inside a segment becomes %2F and so
    // cannot add a path level, while the colon of "2:255" and the @ before a revision stay as they
    // are.
    QUrl url = host;
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString &segment : segments)
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment, ":@"));
    // TolerantMode keeps the percent sequences made above; the default DecodedMode would encode
    // their percent signs a second time.
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

QJsonObject jsonObject(const QByteArray &body, const char *what)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty body fails here too, as does valid JSON whose top level is a list.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw QuranFormatError(std::string(what) + " is not a JSON object");
    return document.object();
}

// A missing or null text counts as empty.
QString textOf(const QJsonValue &value, const char *what)
{
    if (value.isUndefined() || value.isNull())
        return {};
    // A number or an object is an error, not converted: toString would quietly give an empty text
    // for it.
    if (!value.isString())
        throw QuranRecordTypeError(std::string(what) + " is not a text");
    return value.toString();
}

} // namespace

QList<QuranTafsirSource> QuranTafsirSource::all(const QuranSources &sources)
{
    QList<QuranTafsirSource> list;
    list.reserve(int(kRows.size()));
    for (const Row &row : kRows) {
        // An id without configured names gives two empty strings: the title then falls back to the
        // id, and the empty slug keeps the mirror from being asked.
        const QuranSources::TafsirNames names = sources.tafsirNames.value(row.id);
        QuranTafsirSource source;
        source.id = row.id;
        source.title = names.title.isEmpty() ? QStringLiteral("Tafsir %1").arg(row.id) : names.title;
        source.language = QString::fromLatin1(row.language);
        source.slug = names.slug;
        list.append(source);
    }
    return list;
}

QuranTafsirService::QuranTafsirService(QuranSources sources, std::shared_ptr<HttpClient> http)
    : m_sources(std::move(sources)), m_http(std::move(http))
{
    // A new client takes its loopback rule from m_sources, which is already initialised at this
    // point.
    m_http = m_sources.clientOr(std::move(m_http));
}

QuranTafsirService::~QuranTafsirService() = default;

QList<QuranTafsirSource> QuranTafsirService::sources() const { return QuranTafsirSource::all(m_sources); }

// The arguments are taken by value because the coroutine suspends during requests, when a caller's
// temporaries may be gone.
QCoro::Task<QString> QuranTafsirService::fetch(QString verseKey, QuranTafsirSource source)
{
    // The source is part of the key, so one ayah has an entry per source: source 5 and "2:255"
    // give "5_2:255".
    const QString key = QString::number(source.id) + QLatin1Char('_') + verseKey;
    // Looking before the key is checked is sound because a text is stored only after its key
    // passed that check.
    if (const auto hit = m_cache.constFind(key); hit != m_cache.cend()) {
        const QString cached = *hit;
        // Moves the key to the recent end, so a text in regular use is not the next one evicted.
        m_order.removeOne(key);
        m_order.append(key);
        co_return cached;
    }
    // The parts end up in request paths: nothing but an ayah's numbers may.
    const QStringList parts = verseKey.split(QLatin1Char(':'));
    // The ayah limit is that of the longest chapter and applies to all: "1:200" passes here
    // although chapter 1 has 7 ayahs, and it is left to the sources to have no text. "2" and
    // "2:255:1" fail on the number of parts.
    if (parts.size() != 2 || !isNumberWithin(parts[0], 114) || !isNumberWithin(parts[1], 286))
        throw QuranFormatError("Invalid verse key.");

    QCoro::Task<QString> primary = fromService(parts[0], parts[1], source);
    QString raw = co_await std::move(primary);
    // Empty stands for a source that is not configured, failed or has no text; each leads to the
    // mirror.
    if (raw.isEmpty()) {
        QCoro::Task<QString> mirror = fromMirror(parts[0], parts[1], source);
        raw = co_await std::move(mirror);
    }
    if (raw.isEmpty())
        throw QuranStateError("Tafsir could not be loaded.");
    co_return remember(key, raw);
}

QCoro::Task<QString> QuranTafsirService::fromService(QString chapter, QString ayah, QuranTafsirSource source)
{
    if (!isSet(m_sources.quranApi))
        co_return QString();
    try {
        const QUrl url = onHost(m_sources.quranApi, {QStringLiteral("api"), QStringLiteral("v4"), QStringLiteral("tafsirs"),
                                                     QString::number(source.id), QStringLiteral("by_ayah"),
                                                     chapter + QLatin1Char(':') + ayah});
        QCoro::Task<std::optional<QJsonObject>> getting = getObject(url, true, "the tafsir answer");
        const std::optional<QJsonObject> answer = co_await std::move(getting);
        if (!answer)
            co_return QString();
        const QJsonObject &body = *answer;
        const QJsonValue tafsirs = body.value(QStringLiteral("tafsirs"));
        // An absent or null list means there is no text and ends quietly, while a list of the
        // wrong type throws and is logged below.
        if (tafsirs.isUndefined() || tafsirs.isNull())
            co_return QString();
        if (!tafsirs.isArray())
            throw QuranRecordTypeError("the tafsirs are not a list");
        if (tafsirs.toArray().isEmpty())
            co_return QString();
        // Only the first entry is used, even when the answer lists several.
        const QJsonValue first = tafsirs.toArray().first();
        if (!first.isObject())
            throw QuranRecordTypeError("the first tafsir is not an object");
        co_return textOf(first.toObject().value(QStringLiteral("text")), "the tafsir's text");
    } catch (...) {
        // Catches everything, timeouts and oversized answers included, so that trouble with the
        // service never keeps fetch from trying the mirror.
        debugPrint(QStringLiteral("⚠️ Tafsir service failed: ") + describeException(std::current_exception()));
    }
    co_return QString();
}

QCoro::Task<QString> QuranTafsirService::fromMirror(QString chapter, QString ayah, QuranTafsirSource source)
{
    // Owner and slug are segments of the path, so with either one empty there is no file to ask
    // for.
    if (!isSet(m_sources.tafsirCdn) || m_sources.tafsirMirrorOwner.isEmpty() || source.slug.isEmpty())
        co_return QString();
    try {
        // Unlike the service, the mirror keeps one file per ayah: 2:255 ends in "/2/255.json"
        // below the slug's directory.
        const QUrl url = onHost(m_sources.tafsirCdn, {QStringLiteral("gh"), m_sources.tafsirMirrorOwner,
                                                      QStringLiteral("tafsir_api@") + kMirrorRevision,
                                                      QStringLiteral("tafsir"), source.slug, chapter,
                                                      ayah + QStringLiteral(".json")});
        QCoro::Task<std::optional<QJsonObject>> getting = getObject(url, false, "the mirror's tafsir");
        const std::optional<QJsonObject> answer = co_await std::move(getting);
        if (!answer)
            co_return QString();
        const QJsonObject &body = *answer;
        // A text member wins even when empty: the mirror said it has none.
        const QJsonValue text = body.value(QStringLiteral("text"));
        if (!text.isUndefined() && !text.isNull())
            co_return textOf(text, "the mirror's text");
        // Used when the text member is missing or null; if content is missing as well, the result
        // is empty.
        co_return textOf(body.value(QStringLiteral("content")), "the mirror's content");
    } catch (...) {
        debugPrint(QStringLiteral("⚠️ Tafsir mirror failed: ") + describeException(std::current_exception()));
    }
    co_return QString();
}

QCoro::Task<std::optional<QJsonObject>> QuranTafsirService::getObject(QUrl url, bool acceptJson, const char *what)
{
    HttpRequest request;
    request.url = url;
    if (acceptJson)
        request.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
    request.deadline = m_sources.tafsirTimeout;
    request.maxResponseBytes = m_sources.maxTafsirBytes;
    QCoro::Task<HttpResponse> sending = m_http->send(request);
    const HttpResponse response = co_await std::move(sending);
    // Another status is an ordinary "no text" and is not logged, unlike a body that fails to
    // parse, which throws.
    if (response.status != 200)
        co_return std::nullopt;
    co_return jsonObject(response.body, what);
}

QString QuranTafsirService::remember(const QString &key, const QString &raw)
{
    // Stripped once, before storing, so later hits return the plain text without running the
    // expressions again.
    const QString text = stripHtml(raw);
    m_cache.insert(key, text);
    // Two fetches of one ayah can overlap and both end here. Without this removal the key would be
    // listed twice, and evicting the older mention would drop a text that is still recent.
    m_order.removeOne(key);
    m_order.append(key);
    // Storing a 201st text drops the one at the front, the least recently used. The new key is at
    // the back, so it is never the one removed.
    while (m_order.size() > kCacheSize)
        m_cache.remove(m_order.takeFirst());
    return text;
}

QString QuranTafsirService::stripHtml(const QString &html)
{
    // The expressions are static so that they are compiled once, not for each text.
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("</(p|div|h[1-6])>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    static const QRegularExpression newlines(QStringLiteral("\\n{3,}"));

    QString text = html;
    // Line and block ends are turned into newlines before the tags go, since afterwards nothing
    // would show where they were.
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(blockEnd, QStringLiteral("\n\n"));
    // Before the entities are decoded: an escaped less-than sign in the text would otherwise look
    // like the start of a tag and be removed with what follows it.
    text.remove(tag);
    // The ampersand last, so that "&amp;lt;" ends as the text "&lt;".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // After the non-breaking spaces have become plain ones, so that runs of them collapse too.
    // Newlines are not in the set and survive.
    text.replace(spaces, QStringLiteral(" "));
    // A paragraph that closes right before its enclosing div leaves four newlines, which become
    // two, a single empty line.
    text.replace(newlines, QStringLiteral("\n\n"));
    // The last block's end also left newlines, which are trimmed here.
    return text.trimmed();
}
