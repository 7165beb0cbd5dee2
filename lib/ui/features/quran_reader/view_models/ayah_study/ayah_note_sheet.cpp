/*
 * Changes one ayah's note in the reader's map first and in the store second, and undoes the first
 * step when the second fails. Saving and deleting both end in writeNote, which tells them apart by
 * whether it is handed a text. The flags m_busy and m_closing are tested on entry, so a second tap
 * during a write, or one after the sheet has asked to close, does nothing. The store call may
 * suspend, so the sheet and the reader are each tested before they are touched again.
 */
#include "ui/features/quran_reader/view_models/ayah_study/ayah_note_sheet.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <optional>

#include "ui/core/user_action.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "ui/features/quran_reader/view_models/translation_reader_context.h"
#include "utils/guarded.h"

const QString AyahNoteSheet::kSaveFailed = QStringLiteral("Could not save the note. Please retry.");
const QString AyahNoteSheet::kDeleteFailed = QStringLiteral("Could not delete the note. Please retry.");

// The last two initialisers read m_verseKey because verseKey has been moved from by then, so
// m_verseKey must stay declared ahead of them.
AyahNoteSheet::AyahNoteSheet(TranslationReaderContext &context, QString verseKey, QObject *parent)
    : QObject(parent), m_context(context), m_verseKey(std::move(verseKey)),
      m_initialText(context.state.notes.value(m_verseKey)), m_canDelete(context.state.notes.contains(m_verseKey))
{
}

void AyahNoteSheet::close()
{
    m_closing = true;
    emit closeRequested();
}

void AyahNoteSheet::failed(const QString &message)
{
    // Lets the user try again: while the flag is set, saveNote and deleteNote return at once.
    m_busy = false;
    m_errorText = message;
    emit changed();
}

QCoro::Task<> AyahNoteSheet::saveNote(QString text)
{
    if (m_busy || m_closing)
        co_return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        close();
        co_return;
    }
    QCoro::Task<> writing = writeNote(trimmed);
    co_await std::move(writing);
}

QCoro::Task<> AyahNoteSheet::deleteNote()
{
    if (m_busy || m_closing)
        co_return;
    QCoro::Task<> writing = writeNote(std::nullopt);
    co_await std::move(writing);
}

QCoro::Task<> AyahNoteSheet::writeNote(std::optional<QString> note)
{
    const QPointer<AyahNoteSheet> self(this);
    const ReaderMount mount(m_context);
    TranslationReaderContext &context = m_context;
    const QString key = m_verseKey;
    const auto putBack = [&context, &key](const std::optional<QString> &entry) {
        if (entry)
            context.state.notes.insert(key, *entry);
        else
            context.state.notes.remove(key);
        context.rebuild();
    };
    // Must be read before putBack(note) overwrites the entry. None means the ayah had no note, so
    // undoing removes the key instead of leaving an empty text there.
    const std::optional<QString> previous =
        context.state.notes.contains(key) ? std::optional<QString>(context.state.notes.value(key)) : std::nullopt;
    m_busy = true;
    emit changed();
    // The reader shows the change at once; the store follows.
    putBack(note);
    try {
        QCoro::Task<> storing = note ? context.state.reading->saveNote(key, *note)
                                     : context.state.reading->deleteNote(key);
        co_await std::move(storing);
    } catch (const std::exception &error) {
        qWarning().noquote() << (note ? "⚠️ Quran note save:" : "⚠️ Quran note delete:") << error.what();
        if (mount)
            putBack(previous);
        if (self)
            failed(note ? kSaveFailed : kDeleteFailed);
        co_return;
    }
    if (!self)
        co_return;
    m_busy = false;
    close();
}

void AyahNoteSheet::save(const QString &text) { user_action::spawn(QStringLiteral("quran note save"), saveNote(text)); }

void AyahNoteSheet::remove() { user_action::spawn(QStringLiteral("quran note delete"), deleteNote()); }

#include "moc_ayah_note_sheet.cpp"
