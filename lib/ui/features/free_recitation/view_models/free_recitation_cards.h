#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "domain/models/quran/quran_verse.h"

// One card per ayah of the surah, in order: its number, its words as
// columns (the Arabic with the meaning under it while meanings are shown),
// its translation, and whether it is the ayah being recited, bookmarked or
// annotated.
class FreeRecitationCards : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its screen's model")

public:
    enum Roles {
        VerseKeyRole = Qt::UserRole + 1,
        VerseNumberRole,
        // [{text, meaning}] in stored order; meaning "" when none is shown.
        WordsRole,
        // "" when the ayah has none.
        TranslationRole,
        ActiveRole,
        BookmarkedRole,
        HasNoteRole,
    };
    Q_ENUM(Roles)

    // Whether an ayah is bookmarked; asked at every read of the role.
    using BookmarkLookup = std::function<bool(const QString &verseKey)>;

    explicit FreeRecitationCards(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setBookmarkLookup(BookmarkLookup lookup) { m_bookmarked = std::move(lookup); }
    void reset(QList<QuranVerse> verses, QMap<QString, QString> notes);
    void setActiveVerseKey(const QString &verseKey);
    void setShowMeanings(bool shown);
    void setNote(const QString &verseKey, const std::optional<QString> &text);
    // The card's bookmark mark is asked again.
    void bookmarkChanged(const QString &verseKey);

    const QList<QuranVerse> &verses() const { return m_verses; }
    const QMap<QString, QString> &notes() const { return m_notes; }
    // The first card of the key, or -1.
    int indexOf(const QString &verseKey) const;

    // A word as its column shows it: the ayah-end sign as its number between
    // ornate brackets, any other word in the Quran face's text, or its
    // Uthmani text where that one is empty.
    static QString wordText(const QuranWord &word);
    // The words without the ayah-end sign, the translation, and the surah
    // with the key after a dash.
    static QString shareText(const QuranVerse &verse, const QString &surahName);

private:
    void changedRow(int row, const QList<int> &roles);

    QList<QuranVerse> m_verses;
    QMap<QString, QString> m_notes;
    QString m_active;
    bool m_showMeanings = true;
    BookmarkLookup m_bookmarked;
};
