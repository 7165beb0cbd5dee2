#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// One verse that the Quran service found.
struct QuranSearchHit {
    QString verseKey;        // never empty
    QString text;            // the Arabic, may be empty
    QStringList translations; // each non-empty, in the service's order

    friend bool operator==(const QuranSearchHit &, const QuranSearchHit &) = default;
};

// The Quran service's search answer: absent members read as empty, hits
// without a verse key are dropped, empty translations skipped. A value of
// the wrong type, or a body that is not JSON, throws std::runtime_error.
QList<QuranSearchHit> parseQuranSearch(const QByteArray &body);

// The part of a card's text around the first match of the query (both
// lower-cased): 40 characters before it and 100 after; without a match, the
// first 150 characters.
struct SearchExcerpt {
    bool leadingEllipsis = false;
    QString before;
    QString match;
    QString after;
    bool trailingEllipsis = false;

    friend bool operator==(const SearchExcerpt &, const SearchExcerpt &) = default;
};
SearchExcerpt searchExcerpt(const QString &text, const QString &query);
// The excerpt as styled text: every piece HTML-escaped, the match in the
// accent colour, weight 600, on the accent at 25 %.
QString excerptHtml(const SearchExcerpt &excerpt, const QColor &accent);

// The colour of a hadith's grade, by what its lower-cased text contains.
QColor hadithStatusColor(const QString &status);

// "N result found" / "N results found".
QString resultsFoundText(qsizetype count);
