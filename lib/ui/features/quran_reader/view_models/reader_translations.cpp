/*
 * Fetches, cleans, applies and remembers the translation shown under the ayahs, and fills the list
 * to choose from. A switch pauses the reading, takes the chapter's text from the cache or from the
 * service, and writes it to the shared reader state only after the whole answer has passed its
 * checks. Every wait is followed by a mount check before the state is touched again, since the
 * reader may have closed meanwhile. Bad answers are thrown as exceptions and end in the public
 * coroutines, which leave the translation or the list in use as it was.
 */
#include "ui/features/quran_reader/view_models/reader_translations.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <climits>
#include <stdexcept>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_sources.h"
#include "http/http_client.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/debug_print.h"

const QString ReaderTranslations::kUnavailable =
    QStringLiteral("Translation unavailable. Keeping the current translation.");
const QString ReaderTranslations::kNotSaved = QStringLiteral("Could not save your translation choice.");
// The id, name and language are stored under separate keys, so a saved choice can be named without
// the offered list.
const QString ReaderTranslations::kIdKey = QStringLiteral("quran_translation_id");
const QString ReaderTranslations::kNameKey = QStringLiteral("quran_translation_name");
const QString ReaderTranslations::kLanguageKey = QStringLiteral("quran_translation_language");

namespace reader_translations_detail {

// How a built-in row is named: by its language, or by its translator.
enum class Naming { Fixed, ByLanguage, ByTranslator };

// One line of the built-in list, kept as plain constants; builtIn() turns it into a descriptor
// once the configured translators are known.
struct BuiltInRow {
    int id;
    const char *language;
    Naming naming;
    // The name of a Fixed row, or the author of a row whose author is no person.
    const char *fixedName;
    // Null outside a Fixed row means the author is the configured translator, or "Translation
    // <id>" when none is configured.
    const char *fixedAuthor;
};

// The order here is the order offered. A Fixed row needs both strings, because builtIn() reads
// them without falling back to the configured translator.
constexpr BuiltInRow kBuiltIn[] = {
    {131, "English", Naming::Fixed, "Sahih International", "Sahih International"},
    {203, "English", Naming::ByTranslator, nullptr, nullptr},
    {85, "English", Naming::ByTranslator, nullptr, nullptr},
    {95, "English", Naming::ByTranslator, nullptr, nullptr},
    {149, "English", Naming::ByTranslator, nullptr, nullptr},
    {157, "Bengali", Naming::ByLanguage, nullptr, nullptr},
    {161, "Urdu", Naming::ByLanguage, nullptr, nullptr},
    {54, "Indonesian", Naming::ByLanguage, nullptr, "Bahasa Indonesia"},
    {134, "Turkish", Naming::ByLanguage, nullptr, "Diyanet Isleri"},
    {136, "French", Naming::ByLanguage, nullptr, nullptr},
    {79, "German", Naming::ByLanguage, nullptr, nullptr},
    {83, "Spanish", Naming::ByLanguage, nullptr, nullptr},
    {104, "Russian", Naming::ByLanguage, nullptr, nullptr},
    {74, "Chinese", Naming::ByLanguage, nullptr, nullptr},
    {122, "Malayalam", Naming::ByLanguage, nullptr, nullptr},
    {230, "Tamil", Naming::ByLanguage, nullptr, "Jan Trust"},
    {82, "Malay", Naming::ByLanguage, nullptr, nullptr},
    {121, "Hindi", Naming::ByLanguage, nullptr, nullptr},
    {138, "Persian", Naming::ByLanguage, nullptr, nullptr},
};

// Both the request's own failures and the answers that cannot be used.
class TranslationFetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Anything that is not a string, a missing field included, becomes empty text instead of an error,
// so callers decide by isEmpty() whether to fall back, skip or accept it.
QString translationJsonText(const QJsonValue &value) { return value.isString() ? value.toString() : QString(); }

// Throws for malformed JSON and also for valid JSON whose root is an array, so callers can look up
// fields straight away.
QJsonObject translationJsonObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw TranslationFetchError("the answer is not a JSON object");
    return document.object();
}

// Whole numbers only: 203, not 203.5 nor "203".
int translationJsonInt(const QJsonValue &value, const char *what)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        throw TranslationFetchError(std::string(what) + " is not an integer");
    return int(number);
}

// An exception from the pause travels through this wait into the caller's try block, so a failed
// pause ends the switch like a failed fetch.
QCoro::Task<> pauseForTranslation(QuranReadingViewModel *reading)
{
    QCoro::Task<> pausing = reading->pause();
    co_await std::move(pausing);
}

} // namespace reader_translations_detail

using namespace reader_translations_detail;

// These four field names are the contract with the code that reads the entries:
// changeTranslation() takes id, name and language back out of the same map.
QVariantMap ReaderTranslations::descriptor(int id, const QString &name, const QString &language, const QString &author)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("language"), language},
            {QStringLiteral("author"), author}};
}

QVariantList ReaderTranslations::builtIn(const QuranSources &sources)
{
    QVariantList list;
    // Row 85 without a configured translator gets "Translation 85" as both name and author. Row
    // 157 is named "Bengali" with "Translation 157" as author, while row 54 is named "Indonesian"
    // and keeps its fixed author whatever is configured.
    for (const BuiltInRow &row : kBuiltIn) {
        const QString language = QString::fromLatin1(row.language);
        const QString configured = sources.translators.value(row.id);
        const QString translator =
            configured.isEmpty() ? QStringLiteral("Translation %1").arg(row.id) : configured;
        QString name;
        QString author;
        switch (row.naming) {
        case Naming::Fixed:
            name = QString::fromLatin1(row.fixedName);
            author = QString::fromLatin1(row.fixedAuthor);
            break;
        case Naming::ByLanguage:
            name = language;
            author = row.fixedAuthor ? QString::fromLatin1(row.fixedAuthor) : translator;
            break;
        case Naming::ByTranslator:
            name = translator;
            author = translator;
            break;
        }
        list.append(descriptor(row.id, name, language, author));
    }
    return list;
}

QString ReaderTranslations::stripHtml(const QString &text)
{
    // Tags go before the entities are decoded, so an escaped "&lt;b&gt;" survives as the visible
    // text "<b>" instead of being removed as markup. The text between tags stays:
    // "<i>Peace</i>&nbsp;be" becomes "Peace be".
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blankRuns(QStringLiteral("\n{3,}"));
    QString plain = text;
    plain.remove(tags);
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // Three or more line breaks in a row shrink to two, which keeps one blank line between
    // paragraphs; one or two are left as they are.
    plain.replace(blankRuns, QStringLiteral("\n\n"));
    return plain.trimmed();
}

QCoro::Task<> ReaderTranslations::loadSavedTranslationPreference()
{
    // Only the identity of the translation is restored here, no text is fetched. If the reader
    // closes during the wait, the state is not written.
    const ReaderMount mount(m_context);
    QCoro::Task<TranslationChoice> reading = m_context.services.loadSavedTranslation();
    const TranslationChoice choice = co_await std::move(reading);
    if (!mount)
        co_return;
    TranslationReaderState &state = m_context.state;
    state.translationId = choice.id;
    state.translationName = choice.name;
    state.translationLanguage = choice.language;
    m_context.rebuild();
}

bool ReaderTranslations::saveTranslationPreference()
{
    const TranslationReaderState &state = m_context.state;
    // A missing writer counts as a failed save. The writes are chained with &&, so the first
    // failure skips the rest.
    const auto &write = m_context.services.writePreference;
    if (!write)
        return false;
    return write(kIdKey, qint64(state.translationId)) && write(kNameKey, state.translationName) &&
           write(kLanguageKey, state.translationLanguage);
}

// Gives a copy of the base ayahs with the new texts filled in and leaves the reader's state alone,
// so a failure at any point needs no undoing. The parameters are taken by value because they must
// last through the wait for the answer.
QCoro::Task<QList<QuranVerse>> ReaderTranslations::fetchChapter(int chapter, int id, QList<QuranVerse> base)
{
    // Held in the coroutine's frame so that the repository, its sources and the client outlast the
    // wait even if the reader goes away.
    const std::shared_ptr<QuranRepository> repository = m_context.state.repository;
    const std::shared_ptr<HttpClient> http = m_context.services.http;
    const QuranSources &sources = repository->sources();
    if (!http || !QuranSources::isSet(sources.quranApi))
        throw TranslationFetchError("the translation service is not configured");
    QUrl url = QuranSources::onHost(sources.quranApi, QStringLiteral("/api/v4/verses/by_chapter/%1").arg(chapter));
    // Asks for the chapter in a single page: 300 is above the 286 ayahs of the longest chapter. An
    // answer that brings fewer is caught by the count check below.
    url.setQuery(QStringLiteral("translations=%1&language=en&fields=text_uthmani&per_page=300&page=1").arg(id));
    HttpRequest request;
    request.url = url;
    request.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
    request.deadline = sources.translationTimeout;
    request.maxResponseBytes = sources.maxTranslationBytes;
    QCoro::Task<HttpResponse> sending = http->send(request);
    const HttpResponse response = co_await std::move(sending);
    if (response.status != 200)
        throw TranslationFetchError("Translation unavailable");

    QHash<qint64, QString> texts;
    const QJsonValue verses = translationJsonObject(response.body).value(QStringLiteral("verses"));
    if (!verses.isArray())
        throw TranslationFetchError("\"verses\" is not a list");
    for (const QJsonValue &element : verses.toArray()) {
        const QJsonObject verse = element.toObject();
        const QJsonValue translations = verse.value(QStringLiteral("translations"));
        // An ayah without a translation is passed over here rather than rejected, but it then
        // lacks an entry in texts and makes the count fall short.
        if (translations.isNull() || translations.isUndefined())
            continue;
        if (!translations.isArray())
            throw TranslationFetchError("\"translations\" is not a list");
        const QJsonArray list = translations.toArray();
        if (list.isEmpty())
            continue;
        // Keyed by ayah number, so the order of the answer does not matter, and a number sent
        // twice counts once with the later text kept. Of several translations for an ayah, the
        // first is used.
        const int number = translationJsonInt(verse.value(QStringLiteral("verse_number")), "\"verse_number\"");
        texts.insert(number, stripHtml(translationJsonText(list.first().toObject().value(QStringLiteral("text")))));
    }
    // A partial translation is refused as a whole: with 7 ayahs in the chapter, 6 distinct numbers
    // in the answer throw, and the old text stays on screen.
    if (texts.size() != base.size())
        throw TranslationFetchError("Incomplete translation");

    QList<QuranVerse> translated = base;
    for (QuranVerse &verse : translated) {
        const auto found = texts.constFind(verse.verseNumber);
        // An ayah whose number was not answered gets no translation, so the text of the previous
        // translation cannot remain among the new ones.
        verse.translation = found == texts.cend() ? std::nullopt : std::optional<QString>(*found);
    }
    co_return translated;
}

QCoro::Task<> ReaderTranslations::changeTranslation(QVariantMap descriptor)
{
    TranslationReaderContext &context = m_context;
    TranslationReaderState &state = context.state;
    const ReaderMount mount(context);
    const int id = descriptor.value(QStringLiteral("id")).toInt();
    // Choosing the translation already in use returns before the pause, so neither the reading nor
    // the screen is disturbed.
    if (!mount || id == state.translationId)
        co_return;
    // The chapter and its ayahs are remembered from before the waits, so the result can be matched
    // against the chapter open when it arrives.
    const int chapter = state.chapter;
    const QList<QuranVerse> base = state.verses;
    // A plain pointer into the state, so after each wait it may be used only once the mount check
    // has passed.
    QuranReadingViewModel *reading = state.reading.get();
    state.isLoading = true;
    context.rebuild();

    std::optional<QString> message;
    try {
        QCoro::Task<> pausing = pauseForTranslation(reading);
        co_await std::move(pausing);
        if (!mount)
            co_return;
        QList<QuranVerse> verses;
        // A translation already fetched for this chapter is shown again without a request. Failed
        // fetches never reach the insert below, so choosing them again retries.
        if (state.translationCache.contains(id)) {
            verses = state.translationCache.value(id);
        } else {
            QCoro::Task<QList<QuranVerse>> fetching = fetchChapter(chapter, id, base);
            verses = co_await std::move(fetching);
        }
        // The cache is keyed by translation id alone. Storing a late answer after a chapter change
        // would put one chapter's text under another's ayahs, so it is neither shown nor cached.
        if (mount && state.chapter == chapter) {
            state.verses = verses;
            state.translationCache.insert(id, verses);
            state.translationId = id;
            state.translationName = descriptor.value(QStringLiteral("name")).toString();
            state.translationLanguage = descriptor.value(QStringLiteral("language")).toString();
            context.rebuild();
            // The new translation is on screen whether or not it could be
            // stored; saying it was not applied would be untrue.
            if (!saveTranslationPreference())
                message = kNotSaved;
        }
    } catch (const std::exception &error) {
        // The ayahs, id and name are assigned only after a successful fetch, so a failed fetch
        // leaves the former translation complete and needs no rollback.
        qWarning().noquote() << "❌ Quran reader translation" << id << ":" << error.what();
        message = kUnavailable;
    }
    if (!mount)
        co_return;
    if (message)
        context.services.navigator->showMessage(*message);
    // After a change of chapter the loading flag and the reading are left alone, because they no
    // longer belong to this switch. An away reader stays paused even when the switch succeeded.
    if (state.chapter == chapter) {
        state.isLoading = false;
        context.rebuild();
        if (!state.away)
            reading->resume();
    }
}

QCoro::Task<> ReaderTranslations::fetchAvailableTranslations()
{
    const ReaderMount mount(m_context);
    try {
        // The setup is inside the try as well, so a build without a configured service ends in the
        // log and keeps the list already offered.
        const std::shared_ptr<QuranRepository> repository = m_context.state.repository;
        const std::shared_ptr<HttpClient> http = m_context.services.http;
        const QuranSources &sources = repository->sources();
        if (!http || !QuranSources::isSet(sources.quranApi))
            throw TranslationFetchError("the translation service is not configured");
        QUrl url = QuranSources::onHost(sources.quranApi, QStringLiteral("/api/v4/resources/translations"));
        url.setQuery(QStringLiteral("language=en"));
        HttpRequest request;
        request.url = url;
        request.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
        request.deadline = sources.translationListTimeout;
        request.maxResponseBytes = sources.maxTranslationListBytes;
        QCoro::Task<HttpResponse> sending = http->send(request);
        const HttpResponse response = co_await std::move(sending);
        if (response.status != 200)
            co_return;
        const QJsonValue translations = translationJsonObject(response.body).value(QStringLiteral("translations"));
        // Besides an absent list, this stops when the reader closed during the wait, before the
        // context is used again.
        if (translations.isNull() || translations.isUndefined() || !mount)
            co_return;
        if (!translations.isArray())
            throw TranslationFetchError("\"translations\" is not a list");
        // Filled aside and assigned in one step at the end: an entry without a whole-number id
        // throws and drops the entire new list, so the picker is not left with half of one.
        QVariantList offered;
        for (const QJsonValue &element : translations.toArray()) {
            const QJsonObject entry = element.toObject();
            const int id = translationJsonInt(entry.value(QStringLiteral("id")), "\"id\"");
            // The translated name is preferred, then the plain one. An entry with neither is
            // skipped, as it would be an unlabelled choice.
            QString name = translationJsonText(entry.value(QStringLiteral("translated_name")).toObject().value(QStringLiteral("name")));
            if (name.isEmpty())
                name = translationJsonText(entry.value(QStringLiteral("name")));
            if (name.isEmpty())
                continue;
            QString language = translationJsonText(entry.value(QStringLiteral("language_name")));
            if (language.isEmpty())
                language = QStringLiteral("Unknown");
            offered.append(descriptor(id, name, language, translationJsonText(entry.value(QStringLiteral("author_name")))));
        }
        m_context.state.availableTranslations = offered;
        m_context.rebuild();
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Error fetching translations list: ") + QString::fromUtf8(error.what()));
    }
}
