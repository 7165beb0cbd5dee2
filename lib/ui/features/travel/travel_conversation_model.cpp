/*
 * Keeps the guide's chat as a list model that grows by a question and its answer at a time.
 * chooseOption looks up the chosen option's target, appends both messages and starts one delayed
 * scroll request; resetToGreeting replaces everything with the start question.
 */
#include "ui/features/travel/travel_conversation_model.h"

#include "utils/timer_driver.h"

TravelConversationModel::TravelConversationModel(TimerDriver *timers, QObject *parent)
    : QAbstractListModel(parent), m_timers(timers)
{
}

TravelConversationModel::~TravelConversationModel()
{
    // The callback captures this, so it must not fire after the model is gone.
    if (m_scrollTimer)
        m_timers->cancel(m_scrollTimer);
}

int TravelConversationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant TravelConversationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const Message &message = m_messages[index.row()];
    switch (role) {
    case TextRole:
        return message.text;
    case FromGuideRole:
        return message.fromGuide;
    case OptionLabelsRole: {
        QStringList labels;
        if (index.row() == m_messages.size() - 1) {
            for (const QAOption &option : message.options)
                labels << option.label;
        }
        return labels;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> TravelConversationModel::roleNames() const
{
    return {{TextRole, "text"}, {FromGuideRole, "fromGuide"}, {OptionLabelsRole, "optionLabels"}};
}

void TravelConversationModel::resetToGreeting()
{
    // The question table must hold a "start" entry, as its text is read straight away.
    const QANode *start = findTravelQuestion(QStringLiteral("start"));
    beginResetModel();
    m_messages = {Message{start->text, true, start->options}};
    endResetModel();
}

void TravelConversationModel::chooseOption(int row, int optionIndex)
{
    if (row < 0 || row != m_messages.size() - 1)
        return;
    const std::span<const QAOption> options = m_messages[row].options;
    if (optionIndex < 0 || size_t(optionIndex) >= options.size())
        return;
    // The span points at options stored outside the message list, so this reference survives the
    // appends below.
    const QAOption &option = options[size_t(optionIndex)];
    const QANode *answer = findTravelQuestion(option.target);
    if (!answer)
        return;

    const int first = int(m_messages.size());
    beginInsertRows({}, first, first + 1);
    m_messages.append(Message{option.label, false, {}});
    m_messages.append(Message{answer->text, true, answer->options});
    endInsertRows();
    // The former last message stops offering its questions.
    emit dataChanged(index(row), index(row), {OptionLabelsRole});

    // A quick second choice replaces the pending request, so the list scrolls once.
    if (m_scrollTimer)
        m_timers->cancel(m_scrollTimer);
    m_scrollTimer = m_timers->start(kScrollDelay, [this]() {
        // Zero means nothing is pending; clearing it first keeps a fired timer from being
        // cancelled later.
        m_scrollTimer = 0;
        emit scrollToEndRequested();
    });
}

#include "moc_travel_conversation_model.cpp"
