#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "domain/models/hadith_models.h"
#include "ui/features/content/services/hadith_reads.h"

class LibraryHomeNavigator;

// The chapters of one hadith collection: filtered by a text, numbered by
// their place in the whole list, with the chapter read last offered first.
class HadithChaptersModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The collection key as stored; set before start.
    Q_PROPERTY(QString collection READ collection WRITE setCollection NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(State state READ state NOTIFY changed)
    // The field's text; the filter uses it trimmed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY changed)
    // The matching chapters as {number, title, arabic, count}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The title of the chapter read last, while the card is shown; empty
    // otherwise.
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY changed)
    // "No chapter matches "…"" when the text matches nothing; empty otherwise.
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    enum State { Loading, Failed, Empty, Loaded };
    Q_ENUM(State)

    // Over the process's backend and the locator's navigator.
    explicit HadithChaptersModel(QObject *parent = nullptr);
    HadithChaptersModel(HadithReads reads, std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent = nullptr);
    ~HadithChaptersModel() override;

    QString collection() const { return m_collection; }
    void setCollection(const QString &collection);
    QString title() const { return HadithReads::displayName(m_collection); }
    State state() const { return m_state; }
    QString query() const { return m_text; }
    void setQuery(const QString &text);
    bool showsClear() const { return !m_query.isEmpty(); }
    QVariantList rows() const;
    QString continueTitle() const;
    QString noMatchText() const;
    bool canGoBack() const;
    const QList<HadithChapter> &chapters() const { return m_chapters; }

    // Reads the chapter read last and the chapters.
    Q_INVOKABLE void start();
    // A fresh read through the loading state.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openChapter(const QString &title);
    Q_INVOKABLE void openContinue() { openChapter(m_lastRead); }
    Q_INVOKABLE void back();

    QCoro::Task<> load();
    // Remembers the chapter, opens the reader on it and, once the reader has
    // left, reads the chapter read last again. Nothing opens when the chapter
    // cannot be remembered.
    QCoro::Task<> open(QString title);
    void readLastChapter();

signals:
    void changed();

private:
    HadithReads m_reads;
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QString m_collection;
    // Whether the chapter at this place matches the query: English titles
    // in any case, Arabic ones with or without their diacritics and in any
    // of their letter forms; an empty query matches every chapter.
    bool matchesAt(qsizetype index) const;

    QList<HadithChapter> m_chapters;
    // Each chapter's titles folded for search, made once per load.
    QList<std::pair<QString, QString>> m_foldedTitles;
    QString m_text;
    QString m_query;
    QString m_foldedQuery;
    QString m_lastRead;
    State m_state = Loading;
    quint64 m_generation = 0;
};
