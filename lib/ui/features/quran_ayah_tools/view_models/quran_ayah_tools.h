#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_verse.h"

class PhoneNavigator;
class QuranTafsirService;

// The tools any Quran screen offers on one ayah: a menu of actions, the
// tafsir sheet and the note editor. The sheets keep nothing: the caller
// copies, shares, bookmarks and stores notes with what they answer.

enum class QuranAyahToolAction { tafsir, note, copy, share, bookmark };

// "QuranAyahToolAction." and the value's name.
QString toString(QuranAyahToolAction action);
// The value's bare name ("tafsir"), as the menu's rows answer it.
QString quranAyahToolActionName(QuranAyahToolAction action);
std::optional<QuranAyahToolAction> quranAyahToolActionNamed(const QString &name);

// What the note editor asks for: a save of a trimmed, non-empty text, or a
// delete (one shared value, its text empty).
struct QuranNoteEdit {
    bool isDelete = false;
    std::optional<QString> text;

    static const QuranNoteEdit kDelete;
    // A save of the field's text trimmed at both ends; none when that leaves
    // nothing.
    static std::optional<QuranNoteEdit> save(const QString &fieldText);

    // How the editor's sheet closes with it: {delete, text}.
    QVariantMap toVariant() const;
    // An answer of the editor's sheet read back; anything but a delete or a
    // save with some text is none.
    static std::optional<QuranNoteEdit> fromVariant(const QVariant &answer);

    friend bool operator==(const QuranNoteEdit &, const QuranNoteEdit &) = default;
};

// A verse key's note text, none when the ayah has no note.
using QuranNoteLookup = std::function<std::optional<QString>(const QString &verseKey)>;

// The menu of the five actions, the note and bookmark rows worded for the
// ayah; none when it is dismissed.
QCoro::Task<std::optional<QuranAyahToolAction>> showQuranAyahToolsMenu(PhoneNavigator &navigator, bool bookmarked,
                                                                       bool hasNote);

// The tafsir of an ayah, steppable through ayahs (the surah on screen),
// from the first tafsir source at every opening; ends when the sheet closes.
// An empty list opens nothing.
QCoro::Task<> showQuranTafsirSheet(PhoneNavigator &navigator, QuranNoteLookup noteOf,
                                   std::shared_ptr<QuranTafsirService> tafsir, QuranVerse ayah,
                                   QList<QuranVerse> ayahs);

// The tafsir source picker over a tafsir sheet (TafsirSheetModel::pickerArgs):
// the chosen source's id, none when dismissed.
QCoro::Task<std::optional<qint64>> showQuranTafsirSourcePicker(PhoneNavigator &navigator, QVariantMap args);

// The note editor over the existing note (none or empty: a new note); none
// when the note stays as it is (Cancel, dismissal).
QCoro::Task<std::optional<QuranNoteEdit>> showQuranNoteEditor(PhoneNavigator &navigator,
                                                              std::optional<QString> existingNote, QString verseKey);

Q_DECLARE_METATYPE(QuranAyahToolAction)
Q_DECLARE_METATYPE(QuranNoteEdit)
