#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>

class HttpClient;
struct HttpResponse;

// A Quran file fetched from its host and kept on this device (a page's font,
// a chapter's name glyph, a page drawing). Neither the disk nor the network
// may hand over more than the cap: a kept copy larger than it is not read,
// and a larger answer fails the request before it is all in memory.
struct CappedDownload {
    QUrl url;
    std::chrono::milliseconds deadline{0};
    qint64 maxBytes = 0;

    // The host's answer, whatever its status.
    QCoro::Task<HttpResponse> fetch(HttpClient &http) const;

    // The kept copy, or nothing when it is missing, cannot be opened or is
    // larger than maxBytes.
    static std::optional<QByteArray> readKept(const QString &path, qint64 maxBytes);
    // Replaces the kept copy whole or not at all, so a cut write never leaves
    // half a file; the reason when it could not.
    static std::optional<QString> keep(const QString &path, const QByteArray &bytes);
};
