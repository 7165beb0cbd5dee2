/*
 * Serves the Tajweed rules to QML as a flat, read-only list. The rules and the set of ids that
 * have a recording are replaced together in a model reset. The audio state is kept apart from them
 * and matched against a rule's id when its row is read, so an audio change announces three roles
 * and does not rebuild the list.
 */
#include "ui/features/quran_reference/view_models/quran_tajweed_rules_model.h"

int QuranTajweedRulesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_rules.size());
}

QVariant QuranTajweedRulesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rules.size())
        return {};
    const TajweedRule &rule = m_rules[index.row()];
    const bool playing = m_audio.playing == rule.id;
    switch (role) {
    case RuleIdRole:
        return rule.id;
    case TitleRole:
        return rule.name + QStringLiteral(" · ") + rule.subtitle;
    case DescriptionRole:
        return rule.description;
    case ExampleAyahRole:
        return rule.exampleAyah;
    case ExampleReferenceRole:
        return rule.exampleReference;
    case LoadingRole:
        return m_audio.loading == rule.id;
    case PlayingRole:
        return playing;
    case ButtonTooltipRole:
        return playing ? QStringLiteral("Stop example audio") : QStringLiteral("Play example audio");
    case HasRecordingRole:
        return m_withRecording.contains(rule.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> QuranTajweedRulesModel::roleNames() const
{
    return {{RuleIdRole, "ruleId"},
            {TitleRole, "title"},
            {DescriptionRole, "description"},
            {ExampleAyahRole, "exampleAyah"},
            {ExampleReferenceRole, "exampleReference"},
            {LoadingRole, "loading"},
            {PlayingRole, "playing"},
            {ButtonTooltipRole, "buttonTooltip"},
            {HasRecordingRole, "hasRecording"}};
}

void QuranTajweedRulesModel::setRules(QList<TajweedRule> rules, QSet<QString> withRecording)
{
    beginResetModel();
    m_rules = std::move(rules);
    m_withRecording = std::move(withRecording);
    endResetModel();
}

void QuranTajweedRulesModel::setAudioState(RowAudioState state)
{
    // An unchanged state emits nothing, so the view does not read the rows again.
    if (state == m_audio)
        return;
    m_audio = std::move(state);
    // The state is stored even with no rows, but the last index would then be row -1, so nothing
    // is announced.
    if (!m_rules.isEmpty())
        emit dataChanged(index(0), index(int(m_rules.size()) - 1), {LoadingRole, PlayingRole, ButtonTooltipRole});
}

#include "moc_quran_tajweed_rules_model.cpp"
