#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

#include "data/services/quran/reference/quran_topic.h"
#include "data/services/quran/reference/quran_topic_tree.h"
#include "data/services/quran/reference/tajweed_rule.h"
#include "utils/shared_request.h"

class AssetBundle;
class SqliteDatabase;

// The rules file or the topics database is not what the reference expects.
class QuranReferenceFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The study reference's two offline collections, read from the assets and
// kept for the process once read: the tajweed rules and the topic tree. A
// failed read keeps nothing, so the next call reads again. Calls made while
// a first read of the same collection runs share that read.
//
// The topics database is used from a private copy named after the digest of
// the shipped file, "<application support>/quran_reference/qurantopics-<sha256>.db":
// an update that ships other topics gets a new copy, an unchanged one is
// never copied twice.
class QuranReferenceService {
public:
    struct Options {
        // Null: AssetBundle::shared().
        AssetBundle *assets = nullptr;
        // Empty: AppDirectories::applicationSupport().
        QString supportFolder;
    };

    // Far beyond any topic tree worth showing; a larger file is refused
    // rather than read whole into memory.
    static constexpr qsizetype kMaxTopics = 50000;
    static constexpr qsizetype kMaxTopicVerses = 500000;

    QuranReferenceService();
    explicit QuranReferenceService(Options options);
    virtual ~QuranReferenceService();
    QuranReferenceService(const QuranReferenceService &) = delete;
    QuranReferenceService &operator=(const QuranReferenceService &) = delete;

    QCoro::Task<QList<TajweedRule>> tajweedRules();
    QCoro::Task<QList<QuranTopic>> topics();
    QCoro::Task<std::shared_ptr<QuranTopicTree>> topicTree();

    // What is held already, for a screen that builds without waiting.
    std::optional<QList<TajweedRule>> heldTajweedRules() const { return m_rules; }
    std::shared_ptr<QuranTopicTree> heldTopicTree() const { return m_tree; }
    // Whether a tajweed example's recording ships under that file name.
    bool shipsTajweedRecording(const QString &fileName) const;

    // Copies the shipped database where it belongs when that copy is not
    // there yet, and opens the copy read-only on a connection of its own.
    virtual QCoro::Task<std::shared_ptr<SqliteDatabase>> _openTopicsDatabase();

    // The rules of a rules file; throws QuranReferenceFormatError when the
    // file does not have the expected shape.
    static QList<TajweedRule> parseTajweedRules(const QByteArray &json);

private:
    AssetBundle *assets() const;
    QString supportFolder() const;
    QCoro::Task<QList<QuranTopic>> loadTopics();

    Options m_options;
    std::optional<QList<QuranTopic>> m_topics;
    std::shared_ptr<QuranTopicTree> m_tree;
    std::optional<QList<TajweedRule>> m_rules;
    // The first read of the topics while it runs.
    std::shared_ptr<SharedRequest<QList<QuranTopic>>> m_loadingTopics;
};
