#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// One text a reader shows on a page; an empty text is one the entry lacks.
struct ReaderEntry {
    std::optional<qint64> id;
    QString title;
    QString arabic; // as stored, with its line breaks
    QString transliteration;
    QString translation;
    QString reference;
    QString hadithArabic;
    QString virtue;
    QString explanation;
    // A hadith's grading, narrator, chapter, collection key and number.
    QString grading;
    QString narrator;
    QString chapter;
    QString source;
    std::optional<qint64> number;
};

// A reader's entries, which may run to thousands: a view asks only for the
// rows it shows, each as one map under the role "entry".
class ReaderEntryList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { EntryRole = Qt::UserRole + 1 };
    using Describe = std::function<QVariantMap(const ReaderEntry &)>;

    explicit ReaderEntryList(Describe describe, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ReaderEntry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    void replace(QList<ReaderEntry> entries);
    void prepend(ReaderEntry entry);
    // Every row's map again (a setting changed how rows are described).
    void redescribe();

private:
    Describe m_describe;
    QList<ReaderEntry> m_entries;
};
