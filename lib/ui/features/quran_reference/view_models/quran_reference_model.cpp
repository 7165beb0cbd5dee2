/*
 * Runs a screen with two tabs, topics and Tajweed rules. A tab build first takes data the service
 * already holds and otherwise starts one background request, whose result fills the tab's rows and
 * raises changed(). Search text and expand choices shape the topic rows, and an opened topic goes
 * out through the openTopic callback. The examples share one player, and m_generation decides
 * which start may still go on with it. The coroutines hold a QPointer to the model and check it
 * after a wait, because the screen can close meanwhile.
 */
#include "ui/features/quran_reference/view_models/quran_reference_model.h"

#include <QPointer>
#include <QVariantList>

#include <chrono>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/quran/audio/audio_backend.h"
#include "data/services/quran/audio/play_to_end.h"
#include "data/services/quran/reference/quran_bundled_assets.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "data/services/quran/reference/quran_topic_tree.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

namespace quran_reference_model_detail {

QCoro::Task<> pushTopic(QString title, QList<qint64> verseIds)
{
    QVariantList ids;
    // Route arguments travel as variants, so each id is wrapped on its own.
    for (const qint64 id : verseIds)
        ids << id;
    const QVariantMap args{{QStringLiteral("title"), title}, {QStringLiteral("verseIds"), ids}};
    QCoro::Task<PhoneNavigator::Result> pushing =
        PhoneNavigator::instance().push(QStringLiteral("QuranTopicVersesScreen"), args);
    co_await std::move(pushing);
}

QuranReferenceModel::Dependencies locatorDependencies()
{
    // Without a registration the screen shows its spinner rather than fail
    // while QML makes it.
    QuranReferenceModel::Dependencies dependencies;
    if (sl.isRegistered<QuranReferenceService>())
        dependencies.service = sl.get<QuranReferenceService>();
    if (sl.isRegistered<AudioBackend>())
        dependencies.player = sl.get<AudioBackend>();
    dependencies.openTopic = [](const QString &title, const QList<qint64> &verseIds) {
        spawnGuarded(QStringLiteral("quran topic verses"), pushTopic(title, verseIds));
    };
    dependencies.showMessage = [](const QString &message) {
        SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
    };
    return dependencies;
}

} // namespace quran_reference_model_detail

QuranReferenceModel::QuranReferenceModel(QObject *parent)
    : QuranReferenceModel(quran_reference_model_detail::locatorDependencies(), parent)
{
}

QuranReferenceModel::QuranReferenceModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
}

QuranReferenceModel::~QuranReferenceModel()
{
    // A start still running gives up at its next check; the player stops.
    ++m_generation;
    // Only an example shown as loading or playing needs a stop.
    if (m_dependencies.player && m_rules.audioState().any()) {
        std::shared_ptr<AudioBackend> player = m_dependencies.player;
        spawnGuarded(QStringLiteral("tajweed example stop"), player->stop());
    }
}

QString QuranReferenceModel::searchHint() const
{
    if (!m_tree)
        return QStringLiteral("Search Quran topics");
    return QStringLiteral("Search %1 Quran topics").arg(m_tree->topics().size());
}

void QuranReferenceModel::setCurrentTab(int tab)
{
    // Values outside the enum are ignored, so m_tab is always one of the two tabs.
    if (tab != Topics && tab != Tajweed)
        return;
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit changed();
}

void QuranReferenceModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit changed();
    // Runs after the new text is stored, because the rows are filtered by query(), which reads it.
    buildTopicsTab();
}

void QuranReferenceModel::buildTopicsTab()
{
    if (!m_tree && m_dependencies.service)
        m_tree = m_dependencies.service->heldTopicTree();
    if (m_tree) {
        rebuildRows();
        return;
    }
    // While a request is out, further builds, such as one per typed letter, do not start another.
    if (!m_askingTree && m_dependencies.service)
        spawnGuarded(QStringLiteral("quran topics"), askTree());
}

QCoro::Task<> QuranReferenceModel::askTree()
{
    QPointer<QuranReferenceModel> self(this);
    // This copy keeps the service alive across the wait even if the model is destroyed.
    const std::shared_ptr<QuranReferenceService> service = m_dependencies.service;
    m_askingTree = true;
    std::shared_ptr<QuranTopicTree> tree;
    try {
        QCoro::Task<std::shared_ptr<QuranTopicTree>> asking = service->topicTree();
        tree = co_await asking;
    } catch (...) {
        // The service has printed why; the tab keeps its spinner and asks
        // again at its next build.
    }
    // Must come before any member is touched: after the wait the model may be gone.
    if (!self)
        co_return;
    // Cleared on failure too, or no later build could ask again.
    m_askingTree = false;
    if (!tree)
        co_return;
    m_tree = tree;
    // Uses the query as it is now, so text typed during the wait is already applied.
    rebuildRows();
    emit changed();
}

void QuranReferenceModel::rebuildRows()
{
    const QString query = this->query();
    // Typing "Noah " after "noah" gives the same query and keeps the rows. m_rowsQuery starts
    // unset, so the first build runs even for an empty query.
    if (m_rowsQuery == query)
        return;
    m_rowsQuery = query;
    m_rows.reset(quranTopicRows(*m_tree, query, m_expanded));
}

void QuranReferenceModel::toggleRow(int row)
{
    if (!m_tree || row < 0 || row >= m_rows.rows().size())
        return;
    const QuranTopicRow &toggled = m_rows.rows()[row];
    if (!toggled.expandable)
        return;
    // Stored before the rows are computed, since quranTopicRows takes m_expanded. The choice is
    // kept by the row's key, not its number, which shifts as rows open and close.
    m_expanded.insert(toggled.stateKey, !toggled.expanded);
    m_rows.toggled(row, quranTopicRows(*m_tree, query(), m_expanded));
}

void QuranReferenceModel::openRow(int row)
{
    if (row < 0 || row >= m_rows.rows().size())
        return;
    const QuranTopicRow &opened = m_rows.rows()[row];
    // A topic with shown children only expands; one without ayahs stays shut.
    if (opened.expandable || !opened.enabled() || !m_dependencies.openTopic)
        return;
    m_dependencies.openTopic(opened.topic.name, opened.verseIds);
}

// Needs a service; buildTajweedTab checks for one before either path leads here.
QSet<QString> QuranReferenceModel::rulesWithRecording(const QList<TajweedRule> &rules) const
{
    QSet<QString> found;
    for (const TajweedRule &rule : rules) {
        if (m_dependencies.service->shipsTajweedRecording(rule.audioAsset))
            found.insert(rule.id);
    }
    return found;
}

void QuranReferenceModel::buildTajweedTab()
{
    if (m_rulesReady || !m_dependencies.service)
        return;
    // Rules already held are shown at once, without a coroutine or a spinner. m_rulesReady then
    // turns later builds into no-ops.
    if (const std::optional<QList<TajweedRule>> held = m_dependencies.service->heldTajweedRules()) {
        m_rules.setRules(*held, rulesWithRecording(*held));
        m_rulesReady = true;
        emit changed();
        return;
    }
    if (!m_askingRules)
        spawnGuarded(QStringLiteral("tajweed rules"), askRules());
}

QCoro::Task<> QuranReferenceModel::askRules()
{
    QPointer<QuranReferenceModel> self(this);
    const std::shared_ptr<QuranReferenceService> service = m_dependencies.service;
    m_askingRules = true;
    std::optional<QList<TajweedRule>> rules;
    try {
        QCoro::Task<QList<TajweedRule>> asking = service->tajweedRules();
        rules = co_await asking;
    } catch (...) {
        // Printed by the service; the spinner stays until the next build.
    }
    if (!self)
        co_return;
    m_askingRules = false;
    if (!rules)
        co_return;
    // The rules go in before m_rulesReady is set and changed() is raised, so a view that reacts
    // finds them in place.
    m_rules.setRules(*rules, rulesWithRecording(*rules));
    m_rulesReady = true;
    emit changed();
}

void QuranReferenceModel::playRule(int row)
{
    if (row < 0 || row >= m_rules.rules().size())
        return;
    user_action::spawn(QStringLiteral("tajweed example"), playRuleTask(m_rules.rules()[row]));
}

// Callers pass the rule as loading, then as playing, or pass neither, so at most one of the two is
// set.
void QuranReferenceModel::setExampleState(std::optional<QString> loading, std::optional<QString> playing)
{
    m_rules.setAudioState({std::move(loading), std::move(playing)});
}

// The rule is taken by value, so it stays valid across the waits whatever happens to the list it
// came from.
QCoro::Task<> QuranReferenceModel::playRuleTask(TajweedRule rule)
{
    QPointer<QuranReferenceModel> self(this);
    const std::shared_ptr<AudioBackend> player = m_dependencies.player;
    if (!player)
        co_return;
    // A tap on the example that is already loading or playing means stop. Raising the number first
    // makes the start that is still waiting give up when it resumes.
    if (m_rules.audioState().holds(rule.id)) {
        ++m_generation;
        try {
            QCoro::Task<> stopping = player->stop();
            co_await stopping;
        } catch (const std::exception &error) {
            debugPrint(QStringLiteral("⚠️ Tajweed example stop: ") + QString::fromUtf8(error.what()));
        }
        if (self)
            setExampleState(std::nullopt, std::nullopt);
        co_return;
    }

    // Say rule A starts as number 1 and the user then taps B, which takes 2. When A's wait
    // returns, 1 no longer matches, so A leaves without changing the state B now shows.
    const int start = ++m_generation;
    // Tests self first, because m_generation cannot be read once the model is gone.
    const auto overtaken = [&self, start]() { return !self || self->m_generation != start; };
    bool failed = false;
    try {
        QCoro::Task<> stopping = player->stop();
        co_await stopping;
        // Checked after each wait, before the state is set or the player gets its next command.
        if (overtaken())
            co_return;
        setExampleState(rule.id, std::nullopt);
        QCoro::Task<> loading = player->setAssetFile(QuranBundledAssets::tajweedAudio(rule.audioAsset));
        co_await loading;
        if (overtaken())
            co_return;
        setExampleState(std::nullopt, rule.id);
        QCoro::Task<> playing = playToEnd(player);
        co_await playing;
        // Reached when the example ends by itself; an overtaken start leaves the state to its
        // successor.
        if (!overtaken())
            setExampleState(std::nullopt, std::nullopt);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("❌ Tajweed example %1: ").arg(rule.id) + QString::fromUtf8(error.what()));
        failed = true;
    }
    // An error in an overtaken start is printed but not shown, as the user has already moved on or
    // closed the screen.
    if (!failed || overtaken())
        co_return;
    setExampleState(std::nullopt, std::nullopt);
    if (m_dependencies.showMessage)
        m_dependencies.showMessage(QString::fromLatin1(kExampleFailed));
}

MIQVERA_PHONE_ROUTE(Page, "QuranReferenceScreen", "qrc:/Miqvera/ui/features/quran_reference/views/QuranReferenceScreen.qml")

#include "moc_quran_reference_model.cpp"
