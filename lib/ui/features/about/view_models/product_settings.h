#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The addresses and names the About page and the legal texts show: settings
// of the build, so the owner changes them without touching code.
struct ProductSettings {
    struct Maker {
        QString initials;
        QString name;
        QUrl profile;
    };

    QString supportEmail;
    QUrl website;
    // The makers' name and their account page on a code-hosting service.
    QString makersName;
    QUrl makersCodePage;
    QString creditsName;
    QUrl creditsSite;
    QString iconVendorName;
    QUrl iconVendorSite;
    QList<Maker> makers;

    static const ProductSettings &fromBuild();
    // The host without a leading "www." ("miqvera.app").
    static QString bareDomain(const QUrl &site);
    QString websiteDomain() const { return bareDomain(website); }
};
