#pragma once

#include <QString>

#include "domain/models/hadith_models.h"
#include "ui/features/content/services/hadith_reads.h"
#include "ui/features/content/view_models/reader_model.h"

// The reader of a hadith collection, or of one chapter of it: the last page
// read is kept per collection or per collection and chapter, the chapter
// read is remembered for the chapters screen, every page turned to counts as
// a hadith read, and each hadith shows its grading unless the user hides it.
class HadithReaderModel : public ReaderModel {
    Q_OBJECT
    QML_ELEMENT
    // The collection key as stored.
    Q_PROPERTY(QString collection READ collection WRITE setCollection NOTIFY changed)
    // The chapter title; empty for the whole collection.
    Q_PROPERTY(QString chapter READ chapter WRITE setChapter NOTIFY changed)

public:
    // Over the locator's services, the process's backend and the phone's host.
    explicit HadithReaderModel(QObject *parent = nullptr);
    HadithReaderModel(ReaderServices services, HadithReads reads, QObject *parent = nullptr);
    // A collection's answers are tens of megabytes: they go back to the
    // system with the reader.
    ~HadithReaderModel() override;

    QString collection() const { return m_collection; }
    void setCollection(const QString &collection);
    QString chapter() const { return m_chapter; }
    void setChapter(const QString &chapter);

    // The entry a hadith is read and shown as, in the named collection.
    static ReaderEntry entryOf(const Hadith &hadith, const QString &collectionName);
    // "last_read_chapter_" and the collection key.
    static QString lastChapterKey(const QString &collection);

    QString headerTitle() const override;
    QString emptyText() const override { return QStringLiteral("No hadiths found"); }
    QString loadingText() const override { return QStringLiteral("Opening the collection…"); }
    bool hasGrading() const override { return true; }
    QString bookmarkType() const override { return QStringLiteral("hadith"); }
    QString collectionName() const override { return m_collection; }
    // The Arabic, else the English, else "Hadith"; cut to the title length.
    QString bookmarkTitle(const ReaderEntry &entry) const override;
    QString shareText(const ReaderEntry &entry) const override;
    QString entryNoun(bool plural) const override
    {
        return plural ? QStringLiteral("Hadiths") : QStringLiteral("Hadith");
    }
    QString savedText(const QString &) const override { return QStringLiteral("Bookmarked!"); }

protected:
    QString lastReadKeyName() const override;
    QCoro::Task<QList<ReaderEntry>> fetchEntries() override;
    QCoro::Task<std::optional<ReaderEntry>> fetchMissing(qint64 id) override;
    void settingsRead(Preferences &store) override;
    void progressSaved(int index) override;

private:
    void rememberChapter() const;

    HadithReads m_reads;
    QString m_collection;
    QString m_chapter;
};
