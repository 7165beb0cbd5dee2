/*
 * Turns loaded verses into display-ready cards and serves them to QML as a flat list. The text of
 * a card is settled once, when it is built, so reading a row only hands out stored values. The
 * state of the audio buttons is held beside the cards and matched by verse key on each read, which
 * lets it change without a model reset.
 */
#include "ui/features/quran_reference/view_models/quran_topic_ayah_cards.h"

#include <QVariantMap>

#include "domain/models/quran/quran_record_errors.h"

QuranTopicAyahCard QuranTopicAyahCard::of(const QuranVerse &verse, const QHash<int, QString> &surahNames)
{
    QuranTopicAyahCard card;
    card.verseKey = verse.verseKey;
    try {
        // A verse key that cannot be parsed must not lose the whole list, so the card is kept with
        // chapter 0.
        card.chapter = verse.chapterNumber();
    } catch (const QuranFormatError &) {
        card.chapter = 0;
    }
    const auto name = surahNames.constFind(card.chapter);
    // With key 2:255 and no name for chapter 2 the heading is "Surah 2 · 2:255"; a known name
    // takes the place of "Surah 2".
    card.heading = (name != surahNames.cend() ? *name : QStringLiteral("Surah %1").arg(card.chapter))
                   + QStringLiteral(" · ") + verse.verseKey;
    for (const QuranWord &word : verse.words) {
        if (!word.isWord())
            continue;
        // The QPC Hafs text is preferred, and the Uthmani text stands in when it is empty.
        card.words << QVariantMap{{QStringLiteral("arabic"), word.textQpcHafs.isEmpty() ? word.textUthmani : word.textQpcHafs},
                                  {QStringLiteral("meaning"), word.translation.value_or(QString())}};
    }
    // A missing and an empty translation count alike; the flag lets the view tell the placeholder
    // below from real text.
    card.hasTranslation = verse.translation && !verse.translation->isEmpty();
    card.translation = card.hasTranslation ? *verse.translation : QStringLiteral("Translation not available");
    return card;
}

int QuranTopicAyahCardsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant QuranTopicAyahCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const QuranTopicAyahCard &card = m_cards[index.row()];
    const bool playing = m_audio.playing == card.verseKey;
    switch (role) {
    case VerseKeyRole:
        return card.verseKey;
    case HeadingRole:
        return card.heading;
    case WordsRole:
        return card.words;
    case TranslationRole:
        return card.translation;
    case HasTranslationRole:
        return card.hasTranslation;
    case LoadingRole:
        return m_audio.loading == card.verseKey;
    case PlayingRole:
        return playing;
    case ButtonTooltipRole:
        return playing ? QStringLiteral("Stop ayah audio") : QStringLiteral("Play ayah audio");
    default:
        return {};
    }
}

QHash<int, QByteArray> QuranTopicAyahCardsModel::roleNames() const
{
    return {{VerseKeyRole, "verseKey"},       {HeadingRole, "heading"},
            {WordsRole, "words"},             {TranslationRole, "translation"},
            {HasTranslationRole, "hasTranslation"}, {LoadingRole, "loading"},
            {PlayingRole, "playing"},         {ButtonTooltipRole, "buttonTooltip"}};
}

void QuranTopicAyahCardsModel::setCards(QList<QuranTopicAyahCard> cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

void QuranTopicAyahCardsModel::setAudioState(RowAudioState state)
{
    if (state == m_audio)
        return;
    m_audio = std::move(state);
    // Each row is announced because the change may touch two cards, the one that stops and the one
    // that starts.
    if (!m_cards.isEmpty())
        emit dataChanged(index(0), index(int(m_cards.size()) - 1), {LoadingRole, PlayingRole, ButtonTooltipRole});
}

#include "moc_quran_topic_ayah_cards.cpp"
