#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One event of the seerah timeline; built into the application.
struct SeerahEvent {
    QString id;
    // The era heading shown before the event on the timeline; empty for none.
    QString era;
    QString yearLabel;
    QString title;
    QString summary;
    QStringList paragraphs;
    // Empty when the event has no quotation.
    QString quoteArabic;
    QString quoteTranslation;
    QString quoteReference;

    bool hasQuote() const { return !quoteArabic.isEmpty(); }

    // The seven events in the order of the timeline and of the next links.
    static const QList<SeerahEvent> &all();
    // The position of the first event with this id, or -1.
    static int indexOf(const QString &id);
};
