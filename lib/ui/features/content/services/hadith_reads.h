#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

#include "backend/backend_query.h"
#include "domain/models/hadith_models.h"

class BackendClient;

// A read whose screen has closed: it asks for no further page.
class HadithReadCancelled : public std::runtime_error {
public:
    HadithReadCancelled() : std::runtime_error("the hadith read's screen has closed") {}
};

// The installation's hadith settings: the keys of the two collections that
// lead the list (lower case, as the backend stores them apart from case) and
// the normalised keys of the collections whose sizes are known, in the order
// of the known sizes.
struct HadithSettings {
    QString firstFixedKey = QStringLiteral("sahih bukhari");
    QString secondFixedKey = QStringLiteral("sahih muslim");
    QStringList countKeys{
        QStringLiteral("sahihbukhari"),   QStringLiteral("sahihmuslim"),   QStringLiteral("sunanabudawud"),
        QStringLiteral("jamialtirmidhi"), QStringLiteral("sunannasai"),    QStringLiteral("sunanibnmajah"),
        QStringLiteral("muwattamalik"),
    };

    static constexpr qsizetype kCountKeys = 7;

    // From the configuration's texts: two comma-separated keys, and seven
    // comma-separated keys. A text that does not give that many keys leaves
    // its default in place.
    static HadithSettings fromConfiguration(const std::optional<QString> &fixedCollections,
                                            const std::optional<QString> &countKeys);

    static const HadithSettings &current();
    static void setCurrent(HadithSettings settings);
};

// The hadith reads of the backend table "hadiths_detailed" and its list of
// collection keys. Nothing is kept between reads: every screen opening asks
// the backend again. Also the rules every hadith screen shares: the name a
// collection key is shown by and the order of the collections.
//
// Paged reads are bounded whatever the server answers: a page that brings
// no row (by id) not seen before, as a repeated page (a server that ignores
// the offset), ends the read, as does the page limit; a page of more rows
// than asked for, or with a row without an id (which no repetition could be
// told by), fails like a page that did not come; all the answers of one read
// together may not be larger than its budget; and a read bound to a screen
// asks for nothing more once the screen is gone.
class HadithReads {
public:
    static constexpr qint64 kPageSize = 1000;
    static constexpr qint64 kFallbackLimit = 10000;
    // Twenty thousand rows: well above the largest collection (7,563).
    static constexpr int kMaxPages = 20;
    // The bytes of answers that one read, and so one screen, may take in
    // all: over six kilobytes a row for the largest collection, whose rows
    // take far less. Each request may bring no more than what is left.
    static constexpr qint64 kAnswerBudgetBytes = 48 * 1024 * 1024;

    // backend: null for the process's client.
    explicit HadithReads(BackendClient *backend = nullptr, int maxPages = kMaxPages,
                         qint64 answerBudgetBytes = kAnswerBudgetBytes);

    // The same reads, cancelled (HadithReadCancelled) before any further
    // request once the owner is destroyed.
    HadithReads whileAlive(const QObject *owner) const;

    // The key with its first UTF-16 unit in upper case.
    static QString displayName(const QString &key);
    // 0 for the first fixed collection, 1 for the second, 2 for the others.
    static int fixedRank(const QString &key);
    // The fixed ones first, then by display name, unit by unit.
    static bool precedes(const HadithCollection &a, const HadithCollection &b);
    static HadithCollection collectionOf(const QString &key) { return {key, displayName(key)}; }
    // Rows of the two chapter columns, grouped by trimmed English title in
    // the order the titles first appear; blank titles are no chapter.
    static QList<HadithChapter> groupChapters(const QJsonArray &rows, const QString &collection);
    // Each row through Hadith::fromMap; a row that cannot be read is left out
    // (with a breadcrumb naming its id) and counted in skipped.
    static QList<Hadith> readRows(const QJsonArray &rows, int &skipped);
    // The collection of each row; a row without a text key is left out (with
    // a breadcrumb) and counted in skipped.
    static QList<HadithCollection> readCollections(const QJsonArray &rows, int &skipped);

    // Every collection key of the table, sorted. Fails with the backend.
    QCoro::Task<QList<HadithCollection>> collections() const;
    // The chapters of a collection, read 1,000 rows at a time.
    QCoro::Task<QList<HadithChapter>> chapters(QString collection) const;
    // The hadith of a collection, or of one chapter when the title is not
    // empty (matched trimmed, as the chapters are listed), numbered ones
    // first. Pages of 1,000; when a page fails, one query of at most 10,000
    // rows, within the whole budget, stands for all of them, and when that
    // fails too the read fails.
    QCoro::Task<QList<Hadith>> hadiths(QString collection, QString chapter) const;
    // The hadith with this id in this collection; nothing for none, for
    // several, or for any failure.
    QCoro::Task<std::optional<Hadith>> hadith(qint64 id, QString collection) const;

private:
    BackendClient &backend() const;
    void throwIfCancelled() const;
    // Hands each page's new rows to takePage as the page comes, within the
    // bounds above; no page is kept once it has been handed on.
    QCoro::Task<> pagedRows(BackendQuery query, std::function<void(const QJsonArray &)> takePage) const;
    // Throws when a row has no id.
    static void requireIds(const QJsonArray &rows);

    BackendClient *m_backend;
    int m_maxPages;
    qint64 m_answerBudget;
    bool m_bound = false;
    QPointer<const QObject> m_owner;
};
