#include <QtGlobal>

#ifndef Q_OS_WIN

#include "secrets/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

namespace {

// Runs a job to its end. Jobs are deleted by the event loop after they
// finished, never while their signal is being delivered.
template <typename Job>
QCoro::Task<std::unique_ptr<Job, void (*)(Job *)>> finished(Job *raw)
{
    std::unique_ptr<Job, void (*)(Job *)> job(raw, [](Job *j) { j->deleteLater(); });
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QKeychain::Job *base = job.get();
    auto done = qCoro(base, &QKeychain::Job::finished);
    job->start();
    co_await done;
    co_return job;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString name)
{
    auto *raw = new QKeychain::ReadPasswordJob(m_service);
    raw->setKey(name);
    auto job = co_await finished(raw);
    std::optional<QByteArray> secret;
    if (job->error() == QKeychain::NoError && !job->binaryData().isEmpty())
        secret = job->binaryData();
    co_return secret;
}

QCoro::Task<void> KeychainSecretStore::write(QString name, QByteArray secret)
{
    auto *raw = new QKeychain::WritePasswordJob(m_service);
    raw->setKey(name);
    raw->setBinaryData(secret);
    auto job = co_await finished(raw);
    // The library's error text may describe the keyring, never the secret;
    // it is still not passed on.
    if (job->error() == QKeychain::NoBackendAvailable || job->error() == QKeychain::NotImplemented
        || job->error() == QKeychain::OtherError)
        throw SecretStoreError(SecretStoreError::Reason::noKeyring, "no keyring is available");
    if (job->error() != QKeychain::NoError)
        throw SecretStoreError(SecretStoreError::Reason::storeFailed, "the keyring refused the secret");
}

QCoro::Task<void> KeychainSecretStore::clear(QString name)
{
    auto *raw = new QKeychain::DeletePasswordJob(m_service);
    raw->setKey(name);
    co_await finished(raw);
}

std::shared_ptr<SecretStore> createSecretStore(const QByteArray &)
{
    return std::make_shared<KeychainSecretStore>();
}

#endif
