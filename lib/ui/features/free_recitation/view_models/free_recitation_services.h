#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "ui/features/free_recitation/view_models/free_recitation_ayah_tools.h"

class BookmarkRepository;
class Haptics;
class QObject;
class QuranAudioPlayer;
class QuranReadingRepository;
class QuranRepository;
class QuranTafsirService;
class TimerDriver;

// Everything the free recitation screen takes from outside. defaults() gives
// the process's own; tests replace what they script.
struct FreeRecitationServices {
    std::shared_ptr<QuranRepository> repository;
    std::shared_ptr<QuranReadingRepository> reading;
    // Null: nothing is bookmarked and a bookmark tap does nothing.
    std::shared_ptr<BookmarkRepository> bookmarks;
    // Handed to the tafsir sheet; null when none is registered.
    std::shared_ptr<QuranTafsirService> tafsir;
    // A new recitation player, which the screen owns.
    std::function<std::shared_ptr<QuranAudioPlayer>()> player;
    // Arms the audio preparation's time limit.
    TimerDriver *timers = nullptr;
    // Null: no feedback.
    std::shared_ptr<Haptics> haptics;
    FreeRecitationAyahTools ayahTools;
    // The snack bar, for 4 seconds.
    std::function<void(const QString &message)> showMessage;
    // Each may throw when the text cannot be handed over.
    std::function<void(const QString &text)> copyText;
    std::function<void(const QString &text)> shareText;
    // The "quran_tafsir_notes_viewed" event.
    std::function<void()> logTafsirViewed;
    // Opens one of the screen's bottom sheets by route over its model.
    std::function<void(const QString &route, QObject *model)> openSheet;
    // Closes the screen's page.
    std::function<void()> close;

    static FreeRecitationServices defaults();
};
