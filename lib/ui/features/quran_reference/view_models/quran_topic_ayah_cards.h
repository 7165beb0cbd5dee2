#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "domain/models/quran/quran_verse.h"
#include "ui/features/quran_reference/view_models/row_audio_state.h"

// One ayah card of the topic verses screen, as the view shows it.
struct QuranTopicAyahCard {
    QString verseKey;
    int chapter = 0;
    // The surah's name (or "Surah n"), " · " and the verse key.
    QString heading;
    // The words, each {"arabic": text, "meaning": translation or ""}.
    QVariantList words;
    QString translation;
    bool hasTranslation = false;

    // The card of a verse, named from the surah names (number → name).
    static QuranTopicAyahCard of(const QuranVerse &verse, const QHash<int, QString> &surahNames);
};

// The cards, in the order the repository gave the verses, with the state of
// each card's audio button.
class QuranTopicAyahCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles {
        VerseKeyRole = Qt::UserRole + 1,
        HeadingRole,
        WordsRole,
        TranslationRole,
        HasTranslationRole,
        LoadingRole,
        PlayingRole,
        ButtonTooltipRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<QuranTopicAyahCard> &cards() const { return m_cards; }
    void setCards(QList<QuranTopicAyahCard> cards);
    // Which card's clip is loading and which is playing (by verse key).
    const RowAudioState &audioState() const { return m_audio; }
    void setAudioState(RowAudioState state);

private:
    QList<QuranTopicAyahCard> m_cards;
    RowAudioState m_audio;
};
