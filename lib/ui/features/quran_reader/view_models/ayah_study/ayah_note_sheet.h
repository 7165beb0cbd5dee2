#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

struct TranslationReaderContext;

// One opening of the note sheet for an ayah: the note as the reader holds
// it, "Delete" only when there is one, and the save and delete that keep the
// reader's notes in step with the store. A failed write puts the reader's
// note back as it was and keeps the sheet open with a message, so that the
// tafsir sheet never shows a note the store does not have.
class AyahNoteSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ayah actions make it")
    Q_PROPERTY(QString verseKey READ verseKey CONSTANT)
    Q_PROPERTY(QString initialText READ initialText CONSTANT)
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    static const QString kSaveFailed;
    static const QString kDeleteFailed;

    AyahNoteSheet(TranslationReaderContext &context, QString verseKey, QObject *parent = nullptr);

    QString verseKey() const { return m_verseKey; }
    QString initialText() const { return m_initialText; }
    bool canDelete() const { return m_canDelete; }
    QString hint() const { return QStringLiteral("Write your thoughts about this ayah..."); }
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    // The sheet asked to close (after a save, a delete or "Cancel").
    bool closing() const { return m_closing; }

    // "Save": the trimmed text replaces the note; a blank one changes nothing.
    QCoro::Task<> saveNote(QString text);
    // "Delete": the note goes.
    QCoro::Task<> deleteNote();
    Q_INVOKABLE void save(const QString &text);
    Q_INVOKABLE void remove();
    Q_INVOKABLE void cancel() { close(); }

signals:
    void changed();
    void closeRequested();

private:
    // Puts the note (none: deletes it) in the reader, then in the store; a
    // failed write puts the reader's note back.
    QCoro::Task<> writeNote(std::optional<QString> note);
    void close();
    void failed(const QString &message);

    TranslationReaderContext &m_context;
    QString m_verseKey;
    QString m_initialText;
    bool m_canDelete;
    bool m_busy = false;
    bool m_closing = false;
    QString m_errorText;
};
