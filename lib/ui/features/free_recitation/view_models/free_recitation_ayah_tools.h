#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_verse.h"
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"

class QuranTafsirService;

// The three ayah sheets the free recitation screen opens from a card's
// tools button: the tools menu, the tafsir sheet and the note editor. The
// sheets only answer; the screen copies, shares, bookmarks and stores notes
// itself. Kept behind this seam so that the screen does not depend on how
// the sheets are drawn, and tests answer in their place.
struct FreeRecitationAyahTools {
    using Action = QuranAyahToolAction;
    using NoteEdit = QuranNoteEdit;
    using NoteLookup = QuranNoteLookup;

    // The chosen action, none when the menu was dismissed.
    std::function<QCoro::Task<std::optional<Action>>(bool bookmarked, bool hasNote)> openMenu;
    // Ends when the sheet closes. The verses are the surah's, through which
    // the sheet may step; the lookup answers each shown ayah's note.
    std::function<QCoro::Task<>(QuranVerse verse, QList<QuranVerse> verses, NoteLookup notes,
                                std::shared_ptr<QuranTafsirService> tafsir)>
        openTafsir;
    // The edit, none when the note stays as it is.
    std::function<QCoro::Task<std::optional<NoteEdit>>(std::optional<QString> existing, QString verseKey)>
        openNoteEditor;

    // The phone's sheets, over its navigator.
    static FreeRecitationAyahTools phone();
};
