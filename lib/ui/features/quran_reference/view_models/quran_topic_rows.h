#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/services/quran/reference/quran_topic.h"

class QuranTopicTree;

// One visible row of the Topics tab: a topic at its depth, either a plain
// row that opens the topic or an expandable row whose children follow it
// while it is expanded.
struct QuranTopicRow {
    QuranTopic topic;
    int depth = 0;
    bool expandable = false;
    bool expanded = false;
    // The ayahs of the whole branch, each once.
    QList<qint64> verseIds;
    // Where the user's expand or collapse of this row is remembered.
    QString stateKey;

    bool isRoot() const { return depth == 0; }
    // A plain row with no ayahs in its branch cannot be opened.
    bool enabled() const { return expandable || !verseIds.isEmpty(); }
    // From the card's edge: 16 at the top level; below it, the children's
    // inset (8 under a top-level node, 12 under a deeper one) and 24 more.
    int indent() const { return depth == 0 ? 16 : 8 + 12 * (depth - 1) + 24; }
};

// The rows the Topics tab shows for a query (trimmed and lower-cased by the
// caller): the roots whose branch matches, and below each expanded row its
// shown children. A topic whose own name holds the query shows all its
// descendants. An expandable row starts expanded for a query and collapsed
// without one, unless expanded holds the user's choice under its key.
QList<QuranTopicRow> quranTopicRows(QuranTopicTree &tree, const QString &query, const QHash<QString, bool> &expanded);

// The key a row's expanded state is kept under.
QString quranTopicStateKey(qint64 topicId, const QString &query);

// The visible rows as a list for the view.
class QuranTopicRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles {
        TopicIdRole = Qt::UserRole + 1,
        NameRole,
        DepthRole,
        IsRootRole,
        ExpandableRole,
        ExpandedRole,
        CountTextRole,
        EnabledRole,
        IndentRole,
        NameWeightRole,
        NameSizeRole,
        // The last row of its top-level topic's card.
        LastInCardRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<QuranTopicRow> &rows() const { return m_rows; }
    // A new set of rows (another query): the list starts over.
    void reset(QList<QuranTopicRow> rows);
    // The rows after one row was expanded or collapsed: the same rows up to
    // it, and its descendants added or taken away right after it.
    void toggled(int row, QList<QuranTopicRow> rows);

private:
    QList<QuranTopicRow> m_rows;
};
