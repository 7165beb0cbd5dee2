#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The note editor's rules: Delete only over an existing note, and a Save
// that closes only with some text left after trimming.
class QuranNoteEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString existingNote READ existingNote WRITE setExistingNote NOTIFY changed)
    Q_PROPERTY(QString verseKey READ verseKey WRITE setVerseKey NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)

public:
    static const QString kHint;

    explicit QuranNoteEditorModel(QObject *parent = nullptr);

    QString existingNote() const { return m_existingNote; }
    void setExistingNote(const QString &note);
    QString verseKey() const { return m_verseKey; }
    void setVerseKey(const QString &key);
    bool canDelete() const { return !m_existingNote.isEmpty(); }
    QString hint() const { return kHint; }

    // Closes with a save of the trimmed text; blank: nothing happens.
    Q_INVOKABLE void save(const QString &fieldText);
    Q_INVOKABLE void remove();

signals:
    void changed();
    // The sheet closes with this answer.
    void closeWith(const QVariant &answer);

private:
    QString m_existingNote;
    QString m_verseKey;
};
