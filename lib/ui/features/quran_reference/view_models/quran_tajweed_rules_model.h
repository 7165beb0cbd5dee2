#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/services/quran/reference/tajweed_rule.h"
#include "ui/features/quran_reference/view_models/row_audio_state.h"

// The Tajweed tab's cards, one per rule in file order, with the state of
// each card's example button.
class QuranTajweedRulesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles {
        RuleIdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        ExampleAyahRole,
        ExampleReferenceRole,
        LoadingRole,
        PlayingRole,
        ButtonTooltipRole,
        // Whether the example's recording ships: only then the card offers
        // to play it and says it plays offline.
        HasRecordingRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TajweedRule> &rules() const { return m_rules; }
    // Rules whose id is not in withRecording have no recording to play.
    void setRules(QList<TajweedRule> rules, QSet<QString> withRecording);
    // Which rule's example is loading and which is playing (by id).
    const RowAudioState &audioState() const { return m_audio; }
    void setAudioState(RowAudioState state);

private:
    QList<TajweedRule> m_rules;
    QSet<QString> m_withRecording;
    RowAudioState m_audio;
};
