#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_reading_progress.h"
#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/recitation_playback.h"
#include "domain/models/quran/surah.h"

class AudioBackend;
class BookmarkRepository;
class QuranAudioPlayer;
class QuranReadingViewModel;
class QuranRepository;
class QuranTafsirService;

// Everything the translation reader holds, shared by the pieces that drive
// it: the chapter load, the movement and session, recitation, translations
// and (later) word study and the ayah tools.
struct TranslationReaderState {
    static constexpr int kBaseTranslationId = 131;

    std::unique_ptr<QuranReadingViewModel> reading;
    int chapter = 1;
    QString surahName;
    // The ayah number to focus after the next chapter load.
    int requestedAyah = 1;
    // Position in verses of the ayah in focus.
    int index = 0;
    QList<Surah> surahs;
    // A page this reader pushed is on top (mushaf, full player, summary).
    bool away = false;
    bool navigating = false;
    bool finishing = false;
    bool repeatAyah = false;
    bool clipEnding = false;
    std::optional<VerseTimings> listenClip;
    std::shared_ptr<QuranRepository> repository;
    std::shared_ptr<QuranTafsirService> tafsirService;
    std::shared_ptr<QuranAudioPlayer> player;
    std::shared_ptr<AudioBackend> wordPlayer;
    bool isLoading = true;
    std::optional<QString> error;
    QList<QuranVerse> verses;
    bool showTranslation = true;
    double arabicFontSize = 24;
    bool isPlaying = false;
    std::optional<ActiveWordInfo> activeWord;
    std::optional<ChapterAudioFile> audioFile;
    QMetaObject::Connection positionSubscription;
    QMetaObject::Connection playerStateSubscription;
    QList<Reciter> reciters;
    std::optional<Reciter> selectedReciter;
    bool isAudioLoading = false;
    // Raised by each audio load and each surah change: a load applies its
    // result only while its number is the latest.
    int audioGeneration = 0;
    qint64 positionMs = 0;
    std::shared_ptr<BookmarkRepository> bookmarks;
    // Verse key to note text, for the chapter on screen.
    QMap<QString, QString> notes;
    qint64 tafsirId = 0;
    QString tafsirName;
    int translationId = kBaseTranslationId;
    QString translationName = QStringLiteral("Sahih International");
    QString translationLanguage = QStringLiteral("English");
    // Translation descriptors {id, name, language, author} the picker offers.
    QVariantList availableTranslations;
    // The current chapter's ayahs by translation id.
    QHash<int, QList<QuranVerse>> translationCache;
    bool wordByWord = true;
    // The reader has closed: nothing after a wait may touch it.
    bool disposed = false;

    // The ayah in focus; only while verses is not empty.
    const QuranVerse &verse() const;
    bool hasVerse() const { return !verses.isEmpty(); }
    // Where a verse is, as every saved place and recorded read of the reader gives it.
    static QuranReadingPosition position(const QuranVerse &verse, const QString &surahName);
    // The reader's session is saving a read, or a move or a finish runs.
    bool busy() const;
};
