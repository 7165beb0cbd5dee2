/*
 * Turns the Quran service's JSON answer into hits and prepares the texts and colours of the result
 * cards. Parsing is strict about types but lenient about absence, and one malformed entry fails
 * the whole answer instead of being skipped. For a card, searchExcerpt() cuts the text into plain
 * pieces and excerptHtml() escapes and styles them, so the cutting never has to deal with markup.
 * The functions share no state and can be called in any order.
 */
#include "screens/search_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <stdexcept>

namespace {

// Mirrors a decoder that casts: absent or null reads as empty, another type fails.
QString stringMember(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        throw std::runtime_error(std::string("the member ") + name + " is not a text");
    return value.toString();
}

QJsonArray arrayMember(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return QJsonArray();
    if (!value.isArray())
        throw std::runtime_error(std::string("the member ") + name + " is not a list");
    return value.toArray();
}

QJsonObject objectOf(const QJsonValue &value, const char *what)
{
    if (!value.isObject())
        throw std::runtime_error(std::string(what) + " is not an object");
    return value.toObject();
}

} // namespace

QList<QuranSearchHit> parseQuranSearch(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("the search answer is not JSON: " + error.errorString().toStdString());
    if (!document.isObject())
        throw std::runtime_error("the search answer is not an object");
    const QJsonValue search = document.object().value(QStringLiteral("search"));
    QJsonArray results;
    // An answer without a search member, or with a null one, leaves the results empty; a search
    // member of another type throws in objectOf().
    if (!search.isUndefined() && !search.isNull())
        results = arrayMember(objectOf(search, "the search member"), "results");

    QList<QuranSearchHit> hits;
    for (const QJsonValue &entry : results) {
        const QJsonObject result = objectOf(entry, "a result");
        QuranSearchHit hit;
        hit.verseKey = stringMember(result, "verse_key");
        hit.text = stringMember(result, "text");
        for (const QJsonValue &translation : arrayMember(result, "translations")) {
            const QString text = stringMember(objectOf(translation, "a translation"), "text");
            if (!text.isEmpty())
                hit.translations << text;
        }
        // Checked only after the whole entry is read, so a wrongly typed translation throws even
        // in an entry that would be dropped here.
        if (!hit.verseKey.isEmpty())
            hits << hit;
    }
    return hits;
}

SearchExcerpt searchExcerpt(const QString &text, const QString &query)
{
    SearchExcerpt excerpt;
    // An empty query is found at 0: the match is then empty and the excerpt is the first 100
    // characters, all in "after".
    const qsizetype at = text.toLower().indexOf(query.toLower());
    // Lower-casing can change the length of a few letters: positions are
    // kept inside the text whatever it found.
    if (at < 0 || at > text.size()) {
        constexpr qsizetype kFallback = 150;
        excerpt.before = text.left(kFallback);
        excerpt.trailingEllipsis = text.size() > kFallback;
        return excerpt;
    }
    // For a 300-character text with a 5-character query found at 60, matchEnd is 65, start 20 and
    // end 165: 40 characters before, 100 after, and an ellipsis on both sides. The min and max
    // calls shorten the pieces near the text's ends.
    const qsizetype matchEnd = std::min(text.size(), at + query.size());
    const qsizetype start = std::max<qsizetype>(0, at - 40);
    const qsizetype end = std::min(text.size(), at + query.size() + 100);
    excerpt.leadingEllipsis = start > 0;
    excerpt.before = text.mid(start, at - start);
    excerpt.match = text.mid(at, matchEnd - at);
    excerpt.after = text.mid(matchEnd, end - matchEnd);
    excerpt.trailingEllipsis = end < text.size();
    return excerpt;
}

QString excerptHtml(const SearchExcerpt &excerpt, const QColor &accent)
{
    QString html;
    if (excerpt.leadingEllipsis)
        html += QStringLiteral("...");
    // Each piece is escaped before any tag is added, so markup inside the source text shows as
    // plain characters and only the tags written here take effect.
    html += excerpt.before.toHtmlEscaped();
    if (!excerpt.match.isEmpty()) {
        const QString background = QStringLiteral("rgba(%1,%2,%3,0.25)").arg(accent.red()).arg(accent.green()).arg(accent.blue());
        // The three-string arg() fills all places in one pass, so a "%1" within the matched text
        // is left as it is. Accent #009688 gives the background rgba(0,150,136,0.25).
        html += QStringLiteral("<span style=\"color:%1; font-weight:600; background-color:%2\">%3</span>")
                    .arg(accent.name(), background, excerpt.match.toHtmlEscaped());
    }
    html += excerpt.after.toHtmlEscaped();
    if (excerpt.trailingEllipsis)
        html += QStringLiteral("...");
    // Line breaks of the source stay line breaks in styled text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return html;
}

QColor hadithStatusColor(const QString &status)
{
    // The first group that matches wins, so "Hasan Sahih" gets the colour of "sahih". A status
    // with none of these words, the empty one included, falls through to grey.
    const QString lowered = status.toLower();
    const auto has = [&lowered](const char *word) { return lowered.contains(QLatin1String(word)); };
    if (has("sahih") || has("authentic"))
        return QColor(0xFF4CAF50);
    if (has("hasan") || has("good"))
        return QColor(0xFF2196F3);
    if (has("weak") || has("daif"))
        return QColor(0xFFFF9800);
    return QColor(0xFF9E9E9E);
}

QString resultsFoundText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" result found") : QStringLiteral(" results found"));
}
