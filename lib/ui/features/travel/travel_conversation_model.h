#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <span>

#include "ui/features/travel/travel_questions.h"

class TimerDriver;

// The travel guide's conversation, oldest message first. Only the newest
// guide message offers its questions.
class TravelConversationModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the travel mode screen's model")

public:
    enum Roles {
        TextRole = Qt::UserRole + 1,
        FromGuideRole,
        // The labels of the questions offered under this message: empty on
        // the user's messages and on every guide message but the last.
        OptionLabelsRole,
    };
    Q_ENUM(Roles)

    explicit TravelConversationModel(TimerDriver *timers, QObject *parent = nullptr);
    ~TravelConversationModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The greeting alone.
    void resetToGreeting();
    // Asks the question offered at that place under the last message: the
    // user's question and the guide's answer are appended, and the list is
    // asked to scroll to its end a moment later. Ignored for any other place.
    Q_INVOKABLE void chooseOption(int row, int optionIndex);

    // A delay so the new bubbles have been laid out when the list scrolls.
    static constexpr std::chrono::milliseconds kScrollDelay{100};

signals:
    void scrollToEndRequested();

private:
    struct Message {
        QString text;
        bool fromGuide = false;
        std::span<const QAOption> options;
    };

    QList<Message> m_messages;
    TimerDriver *m_timers;
    quint64 m_scrollTimer = 0;
};
