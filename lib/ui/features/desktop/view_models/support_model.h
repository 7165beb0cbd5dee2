#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

// The Support page: whether the maker's site takes contributions now, and
// the way to its support page in the browser.
class SupportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Checkout checkout READ checkout NOTIFY changed)

public:
    enum Checkout { Pending, Available, Unavailable };
    Q_ENUM(Checkout)

    struct Dependencies {
        // Whether the site takes contributions now; every failure is no.
        std::function<QCoro::Task<bool>()> checkoutAvailable;
        // Opens the address in the browser; whether it was opened.
        std::function<QCoro::Task<bool>(QUrl)> openExternal;
        QUrl supportPageUrl;
    };

    static inline const QString kOpenFailed = QStringLiteral("Could not open the support page. Please try again.");

    // With the process's repository and browser, or the dependencies a test set.
    explicit SupportModel(QObject *parent = nullptr);
    SupportModel(Dependencies dependencies, QObject *parent = nullptr);
    ~SupportModel() override;

    // What models made without dependencies use from now on; nothing puts
    // the process's own back.
    static void setDefaultDependencies(std::optional<Dependencies> dependencies);

    Checkout checkout() const { return m_checkout; }

    // Asks the site again (also the page's "Check again").
    Q_INVOKABLE void refresh();
    // Opens the support page; a refusal is told in the snack bar while this
    // page is still shown.
    Q_INVOKABLE void openSupportPage();

signals:
    void changed();

private:
    QCoro::Task<> askCheckout(quint64 generation);
    QCoro::Task<> open();

    Dependencies m_deps;
    Checkout m_checkout = Pending;
    quint64 m_generation = 0;
};
