#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "ui/features/about/view_models/product_settings.h"

class UrlLauncher;

// What the About page calls outside itself; tests replace them.
struct AboutServices {
    // The application's version ("2.3.0"), empty when not known.
    std::function<QCoro::Task<QString>()> version;
    std::shared_ptr<UrlLauncher> launcher;
    std::function<QDate()> today;
    std::function<void(const QString &route)> push;
    std::function<void(const QString &message)> snackBar;
    ProductSettings product;

    static AboutServices defaults();
};

// The About page: the version pill, the makers, the credits, the contact
// links and the way to the legal texts. Every outside link goes through the
// URL launcher; a refusal is told only while the page is still there.
class AboutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(QString rightsLine READ rightsLine CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString websiteDomain READ websiteDomain CONSTANT)
    Q_PROPERTY(QString makersName READ makersName CONSTANT)
    Q_PROPERTY(QString creditsName READ creditsName CONSTANT)
    Q_PROPERTY(QString creditsDomain READ creditsDomain CONSTANT)
    Q_PROPERTY(QString iconVendorName READ iconVendorName CONSTANT)
    Q_PROPERTY(QString iconVendorDomain READ iconVendorDomain CONSTANT)
    // Each maker as {initials, name}, the name over two lines.
    Q_PROPERTY(QVariantList makers READ makers CONSTANT)

public:
    static inline const QString kOpenFailed = QStringLiteral("Could not open link");

    explicit AboutModel(QObject *parent = nullptr);
    explicit AboutModel(AboutServices services, QObject *parent = nullptr);

    // "v" and the version, "v1.0" while it is not known.
    QString versionText() const;
    QString rightsLine() const;
    QString supportEmail() const { return m_services.product.supportEmail; }
    QString websiteDomain() const { return m_services.product.websiteDomain(); }
    QString makersName() const { return m_services.product.makersName; }
    QString creditsName() const { return m_services.product.creditsName; }
    QString creditsDomain() const { return ProductSettings::bareDomain(m_services.product.creditsSite); }
    QString iconVendorName() const { return m_services.product.iconVendorName; }
    QString iconVendorDomain() const { return ProductSettings::bareDomain(m_services.product.iconVendorSite); }
    QVariantList makers() const;
    QUrl mailLink() const;
    // The address behind a link: "email", "website", "credits", "icons",
    // "code", "maker0", "maker1"; empty for any other.
    QUrl linkAddress(const QString &link) const;

    Q_INVOKABLE void launch(const QString &link);
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openTerms();
    // The notices of the fonts, icons, data and libraries that ship from others.
    Q_INVOKABLE void openNotices();
    QCoro::Task<> loadVersion();

signals:
    void changed();

private:
    AboutServices m_services;
    QString m_version;
};

// One of the two legal texts, by name ("privacy" or "terms"), for its screen.
class LegalTextModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString document READ document WRITE setDocument NOTIFY changed)
    // Each section as {heading, blocks: [{bullet, text}]}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString lastUpdated READ lastUpdated CONSTANT)

public:
    using QObject::QObject;
    QString document() const { return m_document; }
    void setDocument(const QString &document);
    QVariantList sections() const { return m_sections; }
    static QString lastUpdated();

signals:
    void changed();

private:
    QString m_document;
    QVariantList m_sections;
};
