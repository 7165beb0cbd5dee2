#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

#include "domain/models/hadith_models.h"

class BackendClient;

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
class HadithReads {
public:
    static constexpr qint64 kPageSize = 1000;
    static constexpr qint64 kFallbackLimit = 10000;

    // backend: null for the process's client.
    explicit HadithReads(BackendClient *backend = nullptr);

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

    // Every collection key of the table, sorted. Fails with the backend, or
    // on a row without a text key.
    QCoro::Task<QList<HadithCollection>> collections() const;
    // The chapters of a collection, read 1,000 rows at a time.
    QCoro::Task<QList<HadithChapter>> chapters(QString collection) const;
    // The hadith of a collection, or of one chapter when the title is not
    // empty, numbered ones first. Pages of 1,000; when a page fails, one
    // query of at most 10,000 rows stands for all of them, and when that
    // fails too the read fails.
    QCoro::Task<QList<Hadith>> hadiths(QString collection, QString chapter) const;
    // The hadith with this id in this collection; nothing for none, for
    // several, or for any failure.
    QCoro::Task<std::optional<Hadith>> hadith(qint64 id, QString collection) const;

private:
    BackendClient &backend() const;

    BackendClient *m_backend;
};
