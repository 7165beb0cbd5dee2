#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

#include "domain/models/bookmark.h"
#include "domain/models/quran/quran_verse.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_note_sheet.h"

struct TranslationReaderContext;

// The actions on the reader's ayah in focus: the menu of five, copying and
// sharing its text, the bookmark toggle with its "Save to Collection"
// chooser, and the note sheet. A failure of the clipboard, the share sheet or
// the bookmark store is logged and nothing is said, as no snack bar follows
// a failure.
class AyahActionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader makes it")

public:
    struct Action {
        QString key;
        QString label;
    };
    static const QList<Action> kActions;
    static const QString kBookmarkType;

    // showTafsir opens the tafsir sheet of the ayah in focus.
    AyahActionsModel(TranslationReaderContext &context, std::function<void()> showTafsir, QObject *parent = nullptr);

    // The menu's rows {key, label}, in menu order.
    static QVariantList actionRows();
    // The Arabic (the words' Uthmani text, words only, single spaces), a
    // blank line, the translation, a blank line and "- " + the reference.
    static QString ayahText(const QuranVerse &verse, const QString &surahName);
    // surahName (verse key).
    static QString reference(const QuranVerse &verse, const QString &surahName);
    // The chooser's rows {id, name, glyph}: a star, a clock or a folder.
    static QVariantList collectionRows(const QList<BookmarkCategory> &categories);

    // Opens the menu; the chosen action runs on the ayah in focus then.
    QCoro::Task<> showAyahActions();
    QCoro::Task<> handleAyahAction(QString key, QuranVerse verse);
    // Removes the bookmark, or ends as soon as the chooser is open.
    QCoro::Task<> toggleBookmark(QuranVerse verse);
    // Ends when the note sheet closes.
    QCoro::Task<> showNoteSheet(QuranVerse verse);
    // The note sheet open now, if any.
    AyahNoteSheet *noteSheet() const { return m_noteSheet; }

private:
    QCoro::Task<> saveToCollection(QuranVerse verse, QList<BookmarkCategory> categories);
    void snack(const QString &text, bool onPrimary);

    TranslationReaderContext &m_context;
    std::function<void()> m_showTafsir;
    QPointer<AyahNoteSheet> m_noteSheet;
};
