/*
 * Flattens the topic tree into the rows visible for a query and the user's expand choices, and
 * serves them to QML as a list. The walk emits a topic before its children and goes below it only
 * while its row is expanded, so collapsed descendants have no rows at all. The model does no
 * filtering of its own: it takes finished rows, either as a fresh list or as the result of one
 * toggle.
 */
#include "ui/features/quran_reference/view_models/quran_topic_rows.h"

#include <QSet>

#include <vector>

#include "data/services/quran/reference/quran_topic_tree.h"

QString quranTopicStateKey(qint64 topicId, const QString &query)
{
    // The query is part of the key, so a choice made under one query does not carry over to
    // another.
    return QStringLiteral("quran-topic-%1-").arg(topicId) + query;
}

QList<QuranTopicRow> quranTopicRows(QuranTopicTree &tree, const QString &query, const QHash<QString, bool> &expanded)
{
    // Depth-first with a stack of its own; a leaving step takes a topic off
    // the path, so a topic never shows inside its own branch.
    struct Step {
        const QuranTopic *topic;
        int depth;
        // Set when an ancestor's name holds the query, so that the topic's children are shown
        // without matching themselves.
        bool entireBranch;
        bool leaving;
    };
    QList<QuranTopicRow> rows;
    QSet<qint64> path;
    std::vector<Step> pending;
    const QList<QuranTopic> &roots = tree.roots();
    // The stack gives back the last step first, so pushing from the end makes the first root come
    // out first. The steps point at the tree's topics, which must stay in place until the walk
    // ends.
    for (qsizetype i = roots.size() - 1; i >= 0; --i)
        if (tree.branchMatches(roots[i], query))
            pending.push_back({&roots[i], 0, false, false});

    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.leaving) {
            path.remove(step.topic->id);
            continue;
        }
        const QuranTopic &topic = *step.topic;
        // Every string contains the empty one, so without the first test an empty query would
        // count as a match by name.
        const bool matchesItself = !query.isEmpty() && topic.name.toLower().contains(query);
        const bool showAll = matchesItself || step.entireBranch;
        QList<const QuranTopic *> shown;
        for (const QuranTopic &child : tree.childrenOf(topic))
            if (!path.contains(child.id) && child.id != topic.id && (showAll || tree.branchMatches(child, query)))
                shown << &child;

        QuranTopicRow row;
        row.topic = topic;
        row.depth = step.depth;
        row.verseIds = tree.verseIdsFor(topic);
        row.expandable = !shown.isEmpty();
        // A topic without shown children gets no key and stays collapsed, which also ends the walk
        // there.
        if (row.expandable) {
            row.stateKey = quranTopicStateKey(topic.id, query);
            row.expanded = expanded.value(row.stateKey, !query.isEmpty());
        }
        rows << row;
        if (!row.expanded)
            continue;
        path.insert(topic.id);
        // Pushed before the children, the leaving step comes out after all their descendants, so
        // the topic stays on the path exactly as long as its branch is walked.
        pending.push_back({step.topic, step.depth, false, true});
        for (qsizetype i = shown.size() - 1; i >= 0; --i)
            pending.push_back({shown[i], step.depth + 1, showAll, false});
    }
    return rows;
}

int QuranTopicRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant QuranTopicRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QuranTopicRow &row = m_rows[index.row()];
    switch (role) {
    case TopicIdRole:
        return row.topic.id;
    case NameRole:
        return row.topic.name;
    case DepthRole:
        return row.depth;
    case IsRootRole:
        return row.isRoot();
    case ExpandableRole:
        return row.expandable;
    case ExpandedRole:
        return row.expanded;
    case CountTextRole:
        return QStringLiteral("%1 ayat").arg(row.verseIds.size());
    case EnabledRole:
        return row.enabled();
    case IndentRole:
        return row.indent();
    case NameWeightRole:
        return row.isRoot() ? 600 : (row.expandable ? 500 : 400);
    case NameSizeRole:
        return row.isRoot() ? 14.0 : 12.5;
    case LastInCardRole:
        // A card ends where the next row is a root or the list ends, so the answer for a row
        // depends on its neighbour.
        return index.row() + 1 == m_rows.size() || m_rows[index.row() + 1].isRoot();
    default:
        return {};
    }
}

QHash<int, QByteArray> QuranTopicRowsModel::roleNames() const
{
    return {{TopicIdRole, "topicId"},       {NameRole, "name"},           {DepthRole, "depth"},
            {IsRootRole, "isRoot"},         {ExpandableRole, "expandable"}, {ExpandedRole, "expanded"},
            {CountTextRole, "countText"},   {EnabledRole, "rowEnabled"},  {IndentRole, "indent"},
            {NameWeightRole, "nameWeight"}, {NameSizeRole, "nameSize"},
            {LastInCardRole, "lastInCard"}};
}

void QuranTopicRowsModel::reset(QList<QuranTopicRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void QuranTopicRowsModel::toggled(int row, QList<QuranTopicRow> rows)
{
    const qsizetype before = m_rows.size();
    const qsizetype after = rows.size();
    if (after > before) {
        // The change in length gives the range: toggling row 2 when 5 rows become 8 inserts rows 3
        // to 5. This holds only if the new rows differ from the old ones right after the toggled
        // row.
        beginInsertRows({}, row + 1, int(row + after - before));
        m_rows = std::move(rows);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, row + 1, int(row + before - after));
        m_rows = std::move(rows);
        endRemoveRows();
    } else {
        m_rows = std::move(rows);
    }
    // Its expand icon, and whether the card ends with it.
    emit dataChanged(index(row), index(row));
}

#include "moc_quran_topic_rows.cpp"
