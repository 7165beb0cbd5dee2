/*
 * Declares the announced-date source that reads through a backend client, one coroutine per kind
 * of date query.
 */
#pragma once

#include "data/services/hijri/sri_lanka_hijri_source.h"

class BackendClient;

// The announced days from the backend table "sri_lanka_hijri".
class BackendSriLankaHijriSource : public SriLankaHijriSource {
public:
    explicit BackendSriLankaHijriSource(BackendClient &client) : m_client(client) {}

    QCoro::Task<std::optional<QVariantMap>> fetchDay(QDate date) override;
    QCoro::Task<QList<QVariantMap>> fetchRange(QDate first, QDate last) override;
    QCoro::Task<std::optional<QVariantMap>> fetchLatestBefore(QDate date) override;
    QCoro::Task<std::optional<QVariantMap>> fetchEarliestAfter(QDate date) override;

private:
    // Held by reference, not owned: the client must outlive this object and its running queries.
    BackendClient &m_client;
};
