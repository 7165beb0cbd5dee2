#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "ui/features/quran_reference/view_models/quran_tajweed_rules_model.h"
#include "ui/features/quran_reference/view_models/quran_topic_rows.h"

class AudioBackend;
class QuranReferenceService;
class QuranTopicTree;

// The "Quran study" screen: the Topics tab (the topic tree filtered by the
// search text as the user types, opening a topic's ayahs) and the Tajweed
// tab (the rules with their recorded examples, one playing at a time).
// Each tab asks the service for its data whenever it is built; until the
// data is there (or while it cannot be read) the tab shows its spinner.
class QuranReferenceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool topicsReady READ topicsReady NOTIFY changed)
    Q_PROPERTY(bool rulesReady READ rulesReady NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *topicRows READ topicRows CONSTANT)
    Q_PROPERTY(QAbstractItemModel *rules READ rules CONSTANT)
    // Names the number of topics that ship.
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY changed)

public:
    enum Tab { Topics, Tajweed };
    Q_ENUM(Tab)

    struct Dependencies {
        std::shared_ptr<QuranReferenceService> service;
        // The screen's own player for the examples.
        std::shared_ptr<AudioBackend> player;
        // Opens the topic verses screen.
        std::function<void(const QString &title, const QList<qint64> &verseIds)> openTopic;
        // Replaces the snack bar on screen with this message.
        std::function<void(const QString &message)> showMessage;
    };

    // As the screen creates it: the locator's service and a new plain player,
    // the phone navigator and the snack bar.
    explicit QuranReferenceModel(QObject *parent = nullptr);
    QuranReferenceModel(Dependencies dependencies, QObject *parent = nullptr);
    ~QuranReferenceModel() override;

    int currentTab() const { return m_tab; }
    void setCurrentTab(int tab);
    QString searchText() const { return m_searchText; }
    // Stores the text and builds the Topics tab again.
    void setSearchText(const QString &text);
    bool topicsReady() const { return m_tree != nullptr; }
    bool rulesReady() const { return m_rulesReady; }
    QuranTopicRowsModel *topicRows() { return &m_rows; }
    QuranTajweedRulesModel *rules() { return &m_rules; }
    QString searchHint() const;
    // The search text trimmed and in lower case.
    QString query() const { return m_searchText.trimmed().toLower(); }

    std::optional<QString> loadingRuleId() const { return m_rules.audioState().loading; }
    std::optional<QString> playingRuleId() const { return m_rules.audioState().playing; }

    // The view builds a tab: it asks for the tab's data when it has none.
    Q_INVOKABLE void buildTopicsTab();
    Q_INVOKABLE void buildTajweedTab();
    // Expands or collapses an expandable row.
    Q_INVOKABLE void toggleRow(int row);
    // Opens the topic of a plain row that has ayahs.
    Q_INVOKABLE void openRow(int row);
    // Starts the rule's example, or stops it when it is loading or playing.
    Q_INVOKABLE void playRule(int row);

    QCoro::Task<> playRuleTask(TajweedRule rule);

    static constexpr const char *kExampleFailed = "Unable to play this offline Tajweed example.";

signals:
    void changed();

private:
    QCoro::Task<> askTree();
    QCoro::Task<> askRules();
    QSet<QString> rulesWithRecording(const QList<TajweedRule> &rules) const;
    void rebuildRows();
    void setExampleState(std::optional<QString> loading, std::optional<QString> playing);

    Dependencies m_dependencies;
    int m_tab = Topics;
    QString m_searchText;
    // The query the rows were last built for.
    std::optional<QString> m_rowsQuery;
    std::shared_ptr<QuranTopicTree> m_tree;
    bool m_askingTree = false;
    bool m_rulesReady = false;
    bool m_askingRules = false;
    // The user's expand and collapse choices, by row key, for the screen's life.
    QHash<QString, bool> m_expanded;
    QuranTopicRowsModel m_rows;
    QuranTajweedRulesModel m_rules;

    // Raised by every start, every stop and by closing: a start whose number
    // has moved on gives up.
    int m_generation = 0;
};
