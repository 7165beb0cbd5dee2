#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/services/quran/quran_sources.h"
#include "data/services/quran/quran_tafsir_source.h"

class HttpClient;

// The tafsir of one ayah from one source, as plain text: the REST service
// first, then the pinned mirror, each within its own time limit. The last
// 200 texts are kept in memory; a failure is never kept, so the next call
// asks again.
class QuranTafsirService {
public:
    static constexpr int kCacheSize = 200;

    explicit QuranTafsirService(QuranSources sources = {}, std::shared_ptr<HttpClient> http = nullptr);
    virtual ~QuranTafsirService();
    QuranTafsirService(const QuranTafsirService &) = delete;
    QuranTafsirService &operator=(const QuranTafsirService &) = delete;

    // The nine sources, in the picker's order.
    QList<QuranTafsirSource> sources() const;

    // Fails with QuranFormatError "Invalid verse key." unless the key is a
    // chapter 1..114 and an ayah 1..286 in decimal, before any request; with
    // QuranStateError "Tafsir could not be loaded." when neither source
    // gives a text.
    QCoro::Task<QString> fetch(QString verseKey, QuranTafsirSource source);

    // Tafsir HTML as plain text: line and block ends as newlines, tags
    // dropped, the common entities decoded once, spaces collapsed, at most
    // one empty line in a row.
    static QString stripHtml(const QString &html);

private:
    QCoro::Task<QString> fromService(QString chapter, QString ayah, QuranTafsirSource source);
    QCoro::Task<QString> fromMirror(QString chapter, QString ayah, QuranTafsirSource source);
    // The answer's JSON object when the status is 200; nothing for another
    // status; throws for no answer or a body that is not an object.
    QCoro::Task<std::optional<QJsonObject>> getObject(QUrl url, bool acceptJson, const char *what);
    QString remember(const QString &key, const QString &raw);

    QuranSources m_sources;
    std::shared_ptr<HttpClient> m_http;
    QHash<QString, QString> m_cache;
    // Least recently used first.
    QStringList m_order;
};
