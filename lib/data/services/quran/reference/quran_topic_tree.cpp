#include "data/services/quran/reference/quran_topic_tree.h"

#include <QSet>

#include <vector>

QuranTopicTree::QuranTopicTree(QList<QuranTopic> topics) : m_topics(std::move(topics))
{
    // A later topic with an id already seen replaces the earlier one.
    for (qsizetype i = 0; i < m_topics.size(); ++i) {
        m_indexById.insert(m_topics[i].id, i);
        m_lowerNames.insert(m_topics[i].id, m_topics[i].name.toLower());
    }
    for (const QuranTopic &topic : std::as_const(m_topics)) {
        if (topic.parentId && m_indexById.contains(*topic.parentId))
            m_childrenByParent[*topic.parentId].append(topic);
        else
            m_roots.append(topic);
    }
}

const QList<QuranTopic> &QuranTopicTree::childrenOf(const QuranTopic &topic) const
{
    static const QList<QuranTopic> none;
    const auto found = m_childrenByParent.constFind(topic.id);
    return found == m_childrenByParent.cend() ? none : *found;
}

QList<qint64> QuranTopicTree::verseIdsFor(const QuranTopic &topic)
{
    if (const auto memoised = m_memo.constFind(topic.id); memoised != m_memo.cend())
        return *memoised;
    if (!m_indexById.contains(topic.id))
        return {};

    // One frame per id on the current path: its ids so far, in first-seen
    // order, and the next child to walk.
    struct Frame {
        qint64 id;
        QList<qint64> ids;
        QSet<qint64> seen;
        const QList<QuranTopic> *children;
        qsizetype next = 0;
    };
    const auto addAll = [](Frame &frame, const QList<qint64> &ids) {
        for (const qint64 id : ids)
            if (!frame.seen.contains(id)) {
                frame.seen.insert(id);
                frame.ids.append(id);
            }
    };
    QSet<qint64> path;
    std::vector<Frame> stack;
    const auto enter = [&](qint64 id) {
        path.insert(id);
        Frame frame{id, {}, {}, nullptr};
        addAll(frame, m_topics[m_indexById.value(id)].verseIds);
        const auto children = m_childrenByParent.constFind(id);
        static const QList<QuranTopic> none;
        frame.children = children == m_childrenByParent.cend() ? &none : &*children;
        stack.push_back(std::move(frame));
    };

    enter(topic.id);
    for (;;) {
        Frame &top = stack.back();
        if (top.next < top.children->size()) {
            const qint64 child = top.children->at(top.next++).id;
            if (const auto memoised = m_memo.constFind(child); memoised != m_memo.cend())
                addAll(top, *memoised);
            else if (!path.contains(child) && m_indexById.contains(child))
                enter(child);
            // A child already on the path loops back: it adds nothing, and
            // that cut-short answer is not memoised.
            continue;
        }
        Frame done = std::move(top);
        stack.pop_back();
        path.remove(done.id);
        m_memo.insert(done.id, done.ids);
        if (stack.empty())
            return done.ids;
        addAll(stack.back(), done.ids);
    }
}

bool QuranTopicTree::branchMatches(const QuranTopic &topic, const QString &query) const
{
    if (query.isEmpty())
        return true;
    // Depth-first in child order; any match answers for the whole branch,
    // so the walk only needs the ids still to visit and those on the path.
    struct Step {
        qint64 id;
        bool leaving;
    };
    QSet<qint64> path;
    std::vector<Step> pending{{topic.id, false}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.leaving) {
            path.remove(step.id);
            continue;
        }
        if (path.contains(step.id) || !m_indexById.contains(step.id))
            continue;
        if (m_lowerNames.value(step.id).contains(query))
            return true;
        path.insert(step.id);
        pending.push_back({step.id, true});
        const auto children = m_childrenByParent.constFind(step.id);
        if (children == m_childrenByParent.cend())
            continue;
        for (qsizetype i = children->size() - 1; i >= 0; --i)
            pending.push_back({children->at(i).id, false});
    }
    return false;
}
