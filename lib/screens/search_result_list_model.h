#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "domain/models/dua_models.h"
#include "domain/models/hadith_models.h"
#include "screens/search_text.h"
#include "ui/features/content/services/reader_targets.h"

// One card of the search results: a verse, a hadith or a du'a.
struct SearchEntry {
    enum Kind { Quran, HadithKind, DuaKind };
    Kind kind = Quran;
    QuranSearchHit quran;
    Hadith hadith;
    Dua dua;
};

// The cards under the selected tab, each row carrying every text its card
// shows. Excerpts are styled text around the current query, in the accent.
class SearchResultListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the search model")

public:
    enum Roles {
        KindRole = Qt::UserRole + 1, // "quran", "hadith" or "dua"
        BadgeRole,                   // "Quran", "Hadith", "Dua"
        ChipRole,                    // the verse key, the grade or "#id"; empty for none
        ChipColorRole,               // the grade's colour; invalid: the accent
        ArabicRole,                  // a verse's Arabic, else empty
        SubtitleRole,                // "Collection • #n" or the du'a's category
        ExcerptRole,                 // styled text, empty for none
        ItalicRole,                  // the excerpt is a transliteration
        FooterRole,                  // "Open Surah c · Ayah a" on verses
        OpensRole,                   // a tap opens a reader
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<SearchEntry> entries, QString query);
    void setAccent(const QColor &accent);
    const QList<SearchEntry> &entries() const { return m_entries; }

    // A row's text by role, as the card shows it (tests read these).
    QVariant value(int row, Roles role) const { return data(index(row), role); }

    // The reader a card opens; nothing for a hadith without a collection or
    // a du'a without a category.
    static std::optional<ReaderTarget> targetOf(const SearchEntry &entry);
    static QString quranFooter(const QString &verseKey);

private:
    QList<SearchEntry> m_entries;
    QString m_query;
    QColor m_accent{0x00, 0x96, 0x88};
};
