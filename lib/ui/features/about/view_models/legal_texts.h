#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// The privacy policy and the terms of service, fixed in the application:
// ordered sections of a heading and a body, where an empty line separates
// paragraphs and a line starting "• " is a list item.
class LegalTexts {
public:
    struct Section {
        QString heading;
        QString body;
    };
    struct Block {
        bool bullet = false;
        QString text;
    };

    static inline const QString kLastUpdated = QStringLiteral("Last Updated: April 2026");

    // With the support address and the site's domain of the build filled in.
    static QList<Section> privacyPolicy();
    static QList<Section> terms();
    static QList<Section> privacyPolicy(const QString &email, const QString &domain);
    static QList<Section> terms(const QString &email, const QString &domain);

    // A body as its paragraphs and list items, in order.
    static QList<Block> parse(const QString &body);
    // Each section as {heading, blocks: [{bullet, text}]}, for the screens.
    static QVariantList forView(const QList<Section> &sections);
};
