#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "data/services/quran/reference/quran_topic.h"

// The topics as a tree, built once from a list and then only read. A topic
// whose parent is not in the list is a root; parent links that loop are cut
// wherever a walk meets them again, so no question here runs forever. Walks
// keep their own stack, so a deep chain of topics costs no call depth.
class QuranTopicTree {
public:
    explicit QuranTopicTree(QList<QuranTopic> topics);

    // The list as given, in its order.
    const QList<QuranTopic> &topics() const { return m_topics; }
    // The topics without a parent in the list, in list order.
    const QList<QuranTopic> &roots() const { return m_roots; }
    // The topic's children in list order (children of its id).
    const QList<QuranTopic> &childrenOf(const QuranTopic &topic) const;
    // The verse ids of the whole branch: the topic's own first, then each
    // sub-branch depth-first in child order, each id once. Memoised per
    // topic id for the tree's life.
    QList<qint64> verseIdsFor(const QuranTopic &topic);
    // Whether the topic or a topic below it has a lower-case name holding
    // the query. The caller trims and lowers the query; an empty one
    // matches every branch. Not memoised.
    bool branchMatches(const QuranTopic &topic, const QString &query) const;

private:
    QList<QuranTopic> m_topics;
    QList<QuranTopic> m_roots;
    QHash<qint64, qsizetype> m_indexById;
    QHash<qint64, QList<QuranTopic>> m_childrenByParent;
    // Lower-case names by id, so a search never lowers a name twice.
    QHash<qint64, QString> m_lowerNames;
    QHash<qint64, QList<qint64>> m_memo;
};
