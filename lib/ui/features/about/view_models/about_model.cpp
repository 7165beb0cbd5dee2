/*
 * Backs the About page and the legal text screens. AboutModel reaches the outside through
 * AboutServices, whose callbacks and launcher may be empty and are tested before use. Its
 * construction starts the version request, and changed is emitted when an answer is stored; the
 * other texts and links are worked out from the product settings when asked for. LegalTextModel is
 * independent of it and swaps its sections when the document name changes.
 */
#include "ui/features/about/view_models/about_model.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>

#include <chrono>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/url_launcher.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/about/view_models/legal_texts.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

AboutServices AboutServices::defaults()
{
    AboutServices services;
    services.version = []() -> QCoro::Task<QString> { co_return QStringLiteral(MIQVERA_VERSION); };
    services.launcher = sl.get<UrlLauncher>();
    services.today = []() { return QDate::currentDate(); };
    services.push = [](const QString &route) {
        // The route is passed as a parameter, not captured: a by-value parameter is copied into
        // the coroutine's frame, while a capture would die with the temporary lambda at the first
        // suspension.
        spawnGuarded(QStringLiteral("about: open ") + route, [](QString name) -> QCoro::Task<> {
            auto page = PhoneNavigator::instance().push(std::move(name));
            co_await page;
        }(route));
    };
    services.snackBar = [](const QString &message) {
        SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
    };
    services.product = ProductSettings::fromBuild();
    return services;
}

AboutModel::AboutModel(QObject *parent) : AboutModel(AboutServices::defaults(), parent) {}

AboutModel::AboutModel(AboutServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    // Runs after m_services is filled, which loadVersion reads at once.
    spawnGuarded(QStringLiteral("about: version"), loadVersion());
}

QCoro::Task<> AboutModel::loadVersion()
{
    if (!m_services.version)
        co_return;
    // The page can be destroyed during the wait, so after it the members are reached only through
    // this pointer, once it has been tested.
    const QPointer<AboutModel> self(this);
    // Local copies of the function and its task outlive the model during the wait; m_services
    // would be destroyed with it.
    const auto version = m_services.version;
    auto asked = version();
    const QString answer = co_await asked;
    // Set once; a page that has gone keeps nothing.
    if (!self || !self->m_version.isEmpty())
        co_return;
    // An empty answer leaves the version unknown, so versionText still gives "v1.0".
    self->m_version = answer;
    emit self->changed();
}

QString AboutModel::versionText() const
{
    return m_version.isEmpty() ? QStringLiteral("v1.0") : QStringLiteral("v") + m_version;
}

QString AboutModel::rightsLine() const
{
    // An empty callback falls back to the system date.
    const QDate today = m_services.today ? m_services.today() : QDate::currentDate();
    // The application's own copyright only: what it ships from others stays
    // under its authors' licences (the third-party notices).
    return QStringLiteral("© %1 Miqvera. Third-party parts under their own licences.").arg(today.year());
}

QVariantList AboutModel::makers() const
{
    QVariantList out;
    for (const ProductSettings::Maker &maker : m_services.product.makers) {
        // Given name over family name: the cards are narrow.
        QString name = maker.name;
        const qsizetype space = name.indexOf(QLatin1Char(' '));
        // Only the first space is replaced: "A B C" becomes "A" over "B C". A name without a
        // space, or with one at the very start, stays as it is.
        if (space > 0)
            name[space] = QLatin1Char('\n');
        out.append(QVariantMap{{QStringLiteral("initials"), maker.initials}, {QStringLiteral("name"), name}});
    }
    return out;
}

QUrl AboutModel::mailLink() const
{
    // The subject is already percent-encoded because the string is parsed as a URL. The address
    // goes in unchanged, so it must not hold characters such as "?" that would end it early.
    return QUrl(QStringLiteral("mailto:") + m_services.product.supportEmail +
                QStringLiteral("?subject=Miqvera%20App%20Feedback"));
}

QUrl AboutModel::linkAddress(const QString &link) const
{
    const ProductSettings &product = m_services.product;
    if (link == QStringLiteral("email"))
        return mailLink();
    if (link == QStringLiteral("website"))
        return product.website;
    if (link == QStringLiteral("credits"))
        return product.creditsSite;
    if (link == QStringLiteral("icons"))
        return product.iconVendorSite;
    if (link == QStringLiteral("code"))
        return product.makersCodePage;
    // The names follow the order of the makers: with two of them, "maker1" gives the second
    // profile and "maker2" falls through to the empty address. The text must match exactly, so
    // "maker01" finds nothing.
    for (int i = 0; i < product.makers.size(); ++i) {
        if (link == QStringLiteral("maker") + QString::number(i))
            return product.makers[i].profile;
    }
    return {};
}

void AboutModel::launch(const QString &link)
{
    const QUrl address = linkAddress(link);
    // An unknown name or an unset address gives an empty QUrl, which is not valid, so the tap does
    // nothing and shows no message. The message below is for a launcher that answered false.
    if (!address.isValid() || !m_services.launcher)
        return;
    const bool opened = m_services.launcher->openExternal(address);
    if (!opened && m_services.snackBar)
        m_services.snackBar(kOpenFailed);
}

void AboutModel::openPrivacyPolicy()
{
    if (m_services.push)
        m_services.push(QStringLiteral("PrivacyPolicyScreen"));
}

void AboutModel::openTerms()
{
    if (m_services.push)
        m_services.push(QStringLiteral("TermsScreen"));
}

void AboutModel::openNotices()
{
    if (m_services.push)
        m_services.push(QStringLiteral("ThirdPartyNoticesScreen"));
}

void LegalTextModel::setDocument(const QString &document)
{
    // A new model has an empty name and no sections, so setting an empty name returns here and
    // leaves them empty.
    if (document == m_document)
        return;
    m_document = document;
    // Any name other than the exact "terms" gives the privacy policy. The sections are filled
    // before the signal, since document and sections share it and bindings read both at once.
    m_sections = LegalTexts::forView(document == QStringLiteral("terms") ? LegalTexts::terms()
                                                                         : LegalTexts::privacyPolicy());
    emit changed();
}

QString LegalTextModel::lastUpdated() { return LegalTexts::kLastUpdated; }

// The names here must equal the strings that the open methods above push. They are matched as
// text, so a change on one side alone still builds.
MIQVERA_PHONE_ROUTE(Page, "AboutScreen", "qrc:/Miqvera/ui/features/about/views/AboutScreen.qml")
MIQVERA_PHONE_ROUTE(Page, "ThirdPartyNoticesScreen", "qrc:/Miqvera/ui/features/about/views/ThirdPartyNoticesScreen.qml")
MIQVERA_PHONE_ROUTE(Page, "PrivacyPolicyScreen", "qrc:/Miqvera/ui/features/about/views/PrivacyPolicyScreen.qml")
MIQVERA_PHONE_ROUTE(Page, "TermsScreen", "qrc:/Miqvera/ui/features/about/views/TermsScreen.qml")

#include "moc_about_model.cpp"
