/*
 * Puts a question about contributions to an injected check and publishes the answer as one of
 * three states; it also opens the support address through an injected launcher. Both jobs are
 * coroutines started through spawnGuarded, and each keeps a QPointer to the model to learn after
 * its wait whether the model still exists. A generation counter decides which answer may still be
 * written.
 */
#include "support_model.h"

#include <QPointer>

#include <chrono>
#include <memory>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/url_launcher.h"
#include "ui/features/desktop/services/desktop_support_repository.h"
#include "utils/guarded.h"

using namespace std::chrono_literals;

namespace {

// Built on first use; while it is empty, models get the process's own services.
std::optional<SupportModel::Dependencies> &overridden()
{
    static std::optional<SupportModel::Dependencies> dependencies;
    return dependencies;
}

SupportModel::Dependencies processDependencies()
{
    // Returned as a copy, so a later override does not reach models already built.
    if (overridden())
        return *overridden();
    // Shared with the lambda below, so the launcher lives as long as a copy of that function does.
    auto launcher = std::make_shared<DesktopUrlLauncher>();
    return SupportModel::Dependencies{
        [] { return DesktopSupportRepository::instance().checkoutAvailable(); },
        [launcher](QUrl url) -> QCoro::Task<bool> { co_return launcher->openExternal(url); },
        DesktopSupportRepository::instance().supportPageUrl(),
    };
}

} // namespace

SupportModel::SupportModel(QObject *parent) : SupportModel(processDependencies(), parent) {}

SupportModel::SupportModel(Dependencies dependencies, QObject *parent) : QObject(parent), m_deps(std::move(dependencies))
{
    refresh();
}

SupportModel::~SupportModel() = default;

void SupportModel::setDefaultDependencies(std::optional<Dependencies> dependencies)
{
    overridden() = std::move(dependencies);
}

void SupportModel::refresh()
{
    // Outdates every question still waiting: if refresh runs twice, the answer to question 1 finds
    // m_generation at 2 and is dropped.
    const quint64 generation = ++m_generation;
    // A model that is already Pending, as during construction, emits nothing here.
    if (m_checkout != Pending) {
        m_checkout = Pending;
        emit changed();
    }
    spawnGuarded(QStringLiteral("Could not ask whether support is available"), askCheckout(generation));
}

QCoro::Task<> SupportModel::askCheckout(quint64 generation)
{
    QPointer<SupportModel> self(this);
    bool available = false;
    try {
        // Made inside the try, so a throw from the call itself also ends as Unavailable.
        QCoro::Task<bool> asking = m_deps.checkoutAvailable();
        available = co_await std::move(asking);
    } catch (...) {
        // The status is a courtesy: any failure reads as "not yet".
        available = false;
    }
    // self has to be tested first, since m_generation belongs to an object that may be gone.
    if (!self || generation != m_generation)
        co_return;
    m_checkout = available ? Available : Unavailable;
    emit changed();
}

void SupportModel::openSupportPage()
{
    // A launcher that throws is recorded and leaves the page as it was.
    spawnGuarded(QStringLiteral("Could not open the support page"), open());
}

QCoro::Task<> SupportModel::open()
{
    QPointer<SupportModel> self(this);
    QCoro::Task<bool> opening = m_deps.openExternal(m_deps.supportPageUrl);
    const bool opened = co_await std::move(opening);
    if (!opened && self)
        SnackBarService::instance().show(kOpenFailed, QColor(0x32, 0x32, 0x32), 4s);
}

#include "moc_support_model.cpp"
