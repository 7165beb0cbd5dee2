/*
 * Runs word study from the list of an ayah's words, through the card of the tapped word, to the
 * sound of it. exploreWords fills the rows, shows the word sheet and, when it answers with a row,
 * hands that word to showWordDetail, whose card asks for playWordPronunciation through a signal.
 * m_open marks the time the sheet is up: it bars a second opening and lets followFocus refill the
 * rows. The host, player and repository are held by local shared pointers while a task is
 * suspended. The services used here may be null, and a step without its service is skipped.
 */
#include "ui/features/quran_reader/view_models/ayah_study/word_study_model.h"

#include <QPointer>

#include <exception>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/audio/audio_backend.h"
#include "ui/core/user_action.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_study_host.h"
#include "ui/features/quran_reader/view_models/quran_tajweed.h"
#include "ui/features/quran_reader/view_models/quran_word_audio.h"
#include "ui/features/quran_reader/view_models/translation_reader_context.h"
#include "ui/features/quran_reader/view_models/word_study_support.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

const QString WordStudyModel::kTitle = QStringLiteral("Explore word by word");

// The rule is read from m_word, since word has been moved from; this relies on m_word being
// declared before m_ruleName.
WordDetailCard::WordDetailCard(QuranWord word, bool dark, QColor primary, bool canListen, QObject *parent)
    : QObject(parent), m_word(std::move(word)), m_ruleName(getTajweedRuleName(m_word.textUthmani)), m_dark(dark),
      m_primary(std::move(primary)), m_canListen(canListen)
{
}

QString WordDetailCard::displayText() const { return WordStudyModel::displayText(m_word); }

void WordDetailCard::setDark(bool dark)
{
    // Writing the same value again emits nothing, so bindings on the colours are not evaluated for
    // no change.
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed();
}

void WordDetailCard::setPrimary(const QColor &primary)
{
    if (m_primary == primary)
        return;
    m_primary = primary;
    emit changed();
}

QColor WordDetailCard::cardColor() const { return m_dark ? QColor::fromRgba(0xFF1A1A1A) : QColor(Qt::white); }

QColor WordDetailCard::glyphColor() const { return getTajweedColor(m_word.textUthmani, m_dark); }

QColor WordDetailCard::badgeFill() const
{
    QColor fill = getTajweedColor(displayText(), m_dark);
    // The same hue as the rule's colour at 15% opacity, so that the label in the full colour
    // stands out on it.
    fill.setAlphaF(0.15f);
    return fill;
}

QColor WordDetailCard::translationColor() const
{
    if (m_dark)
        return QColor(Qt::white);
    // Black at 87% opacity on the light card; the dark card takes full white above.
    QColor ink(Qt::black);
    ink.setAlphaF(0.87f);
    return ink;
}

WordStudyModel::WordStudyModel(TranslationReaderContext &context, QObject *parent)
    : QAbstractListModel(parent), m_context(context)
{
}

void WordStudyModel::followFocus()
{
    if (m_open)
        refresh();
}

QString WordStudyModel::displayText(const QuranWord &word)
{
    return word.textQpcHafs.isEmpty() ? word.textUthmani : word.textQpcHafs;
}

// The list is flat: a valid parent is a row, and rows have no children.
int WordStudyModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_words.size()); }

QVariant WordStudyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_words.size())
        return {};
    const QuranWord &word = m_words[index.row()];
    switch (role) {
    case DisplayTextRole:
        return displayText(word);
    case TranslationRole:
        return word.translation.value_or(QString());
    case VerseKeyRole:
        return word.verseKey;
    case PositionRole:
        return word.position;
    default:
        return {};
    }
}

QHash<int, QByteArray> WordStudyModel::roleNames() const
{
    return {{DisplayTextRole, "displayText"},
            {TranslationRole, "translation"},
            {VerseKeyRole, "verseKey"},
            {PositionRole, "position"}};
}

QList<QuranWord> WordStudyModel::studyWords(const QuranVerse &verse)
{
    QList<QuranWord> words;
    // Skipping the other glyphs means a row number indexes m_words and not verse.words. With a
    // glyph that is not a word in second place, row 1 is the verse's third entry.
    for (const QuranWord &word : verse.words)
        if (word.isWord())
            words.append(word);
    return words;
}

void WordStudyModel::refresh()
{
    // The whole list is swapped inside a model reset, so views drop their old rows before reading
    // new ones. With no ayah in focus the list becomes empty.
    beginResetModel();
    m_words = m_context.state.hasVerse() ? studyWords(m_context.state.verse()) : QList<QuranWord>();
    endResetModel();
}

QCoro::Task<> WordStudyModel::exploreWords()
{
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    if (m_open || !host || !m_context.state.hasVerse())
        co_return;
    const QPointer<WordStudyModel> self(this);
    // Set before the sheet is shown, so that a second call returns at the test above and a change
    // of focus already refreshes the rows.
    m_open = true;
    refresh();
    emit openChanged();

    std::optional<int> tapped;
    try {
        QCoro::Task<std::optional<int>> showing = host->showWordSheet(this);
        tapped = co_await std::move(showing);
    } catch (...) {
        // If the flag stayed set after a failure, the sheet could not be opened again. The error
        // still goes on to the caller.
        if (self) {
            m_open = false;
            emit openChanged();
        }
        throw;
    }
    // The model may have been destroyed while the sheet was up, so no member is read before this
    // test.
    if (!self)
        co_return;
    m_open = false;
    emit openChanged();
    // The row is checked against the list as it stands now, because followFocus may have replaced
    // it while the sheet was open. Row 5 of a list that has shrunk to 4 words opens nothing.
    if (!tapped || *tapped < 0 || *tapped >= m_words.size() || m_context.state.disposed)
        co_return;
    QCoro::Task<> card = showWordDetail(m_words[*tapped]);
    co_await std::move(card);
}

QCoro::Task<> WordStudyModel::showWordDetail(QuranWord word)
{
    const std::shared_ptr<AyahStudyHost> host = m_context.services.study;
    if (!host)
        co_return;
    if (m_context.services.haptics)
        m_context.services.haptics->lightImpact();
    const AyahStudyLook look = host->look();
    // The model is the card's parent, so a card still showing is deleted along with the model; the
    // QPointer then reads null and the clean-up below is skipped.
    QPointer<WordDetailCard> card = new WordDetailCard(word, look.dark, look.primary, canPronounce(), this);
    // The word is captured by value, so listening does not depend on this coroutine's frame or on
    // the rows. The card stays open and each tap starts another pronunciation.
    connect(card, &WordDetailCard::listenRequested, this, [this, word]() {
        spawnGuarded(QStringLiteral("quran word pronunciation"), playWordPronunciation(word));
    });
    QCoro::Task<> showing = host->showWordDetail(card);
    co_await std::move(showing);
    // Deferred to the event loop, so that a signal of the card still being delivered can finish
    // first.
    if (card)
        card->deleteLater();
}

QCoro::Task<> WordStudyModel::playWordPronunciation(QuranWord word)
{
    const std::shared_ptr<AudioBackend> player = m_context.state.wordPlayer;
    const std::shared_ptr<QuranRepository> repository = m_context.state.repository;
    if (!player || !repository)
        co_return;
    const QuranSources &sources = repository->sources();
    const std::optional<QUrl> url =
        wordAudioUrl(sources.wordAudioHost, word.verseKey, word.position, sources.allowLoopbackHttp);
    // A verse key that is not two numbers, or no https host: silently nothing.
    if (!url)
        co_return;
    try {
        // Each step is awaited before the next: the old sound is stopped before the source
        // changes, and play waits until the new source has been set.
        QCoro::Task<> stopping = player->stop();
        co_await std::move(stopping);
        QCoro::Task<> loading = player->setUrl(*url);
        co_await std::move(loading);
        QCoro::Task<> playing = player->play();
        co_await std::move(playing);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Word pronunciation error: ") + QString::fromUtf8(error.what()));
        tellPronunciationFailed();
    } catch (...) {
        debugPrint(QStringLiteral("Word pronunciation error: unknown"));
        tellPronunciationFailed();
    }
}

// A play button that stays silent leaves the user tapping it again: the
// recording's host is out of reach, or it sent no sound.
void WordStudyModel::tellPronunciationFailed()
{
    // A disposed reader gets no message, as the user has already left it.
    if (!m_context.state.disposed && m_context.services.navigator)
        m_context.services.navigator->showMessage(kPronunciationFailed);
}

const QString WordStudyModel::kPronunciationFailed =
    QStringLiteral("Couldn't play this word. Check your connection and try again.");

bool WordStudyModel::canPronounce() const
{
    // Without a repository there are no sources to ask, so the answer is false and the play
    // buttons are left out.
    const std::shared_ptr<QuranRepository> &repository = m_context.state.repository;
    return repository && word_study_support::canPronounce(repository->sources());
}

QString WordStudyModel::missingNote() const
{
    // Looks for meanings in all the verses the reader holds, not just the ayah in focus. Its
    // property is notified by openChanged, so the text is read again when the sheet opens or
    // closes.
    return word_study_support::missingNote(word_study_support::hasMeanings(m_context.state.verses), canPronounce());
}

void WordStudyModel::pronounce(int row)
{
    // The row comes from QML and may be stale after a refresh, or -1 for no row; either is ignored
    // if it falls outside the list.
    if (row < 0 || row >= m_words.size())
        return;
    // The word is passed by value, so a refresh of the rows during playback does not change what
    // is played.
    user_action::spawn(QStringLiteral("quran word pronunciation"), playWordPronunciation(m_words[row]));
}

#include "moc_word_study_model.cpp"
