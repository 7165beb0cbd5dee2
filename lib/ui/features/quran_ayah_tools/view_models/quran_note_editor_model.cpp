/*
 * Turns the note editor's Save and Delete into a closeWith answer in the {delete, text} map form,
 * and stores no note itself.
 */
#include "ui/features/quran_ayah_tools/view_models/quran_note_editor_model.h"

#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"

const QString QuranNoteEditorModel::kHint = QStringLiteral("Write your thoughts about this ayah…");

QuranNoteEditorModel::QuranNoteEditorModel(QObject *parent) : QObject(parent) {}

void QuranNoteEditorModel::setExistingNote(const QString &note)
{
    // An equal value emits nothing, so a binding that writes the same note back causes no further
    // updates.
    if (m_existingNote == note)
        return;
    m_existingNote = note;
    emit changed();
}

void QuranNoteEditorModel::setVerseKey(const QString &key)
{
    if (m_verseKey == key)
        return;
    m_verseKey = key;
    emit changed();
}

void QuranNoteEditorModel::save(const QString &fieldText)
{
    // A blank note is never stored: the editor stays open.
    if (const std::optional<QuranNoteEdit> edit = QuranNoteEdit::save(fieldText))
        emit closeWith(edit->toVariant());
}

void QuranNoteEditorModel::remove()
{
    // Checked here as well as offered as a property, so a call without an existing note emits
    // nothing.
    if (canDelete())
        emit closeWith(QuranNoteEdit::kDelete.toVariant());
}

#include "moc_quran_note_editor_model.cpp"
