/*
 * Fetches a file over HTTP under a deadline and a size cap, and reads or replaces its copy on
 * disk.
 */
#include "data/services/quran/capped_download.h"

#include <QFile>
#include <QSaveFile>

#include "http/http_client.h"

QCoro::Task<HttpResponse> CappedDownload::fetch(HttpClient &http) const
{
    HttpRequest request;
    request.url = url;
    request.deadline = deadline;
    request.maxResponseBytes = maxBytes;
    QCoro::Task<HttpResponse> sending = http.send(request);
    HttpResponse response = co_await sending;
    co_return response;
}

std::optional<QByteArray> CappedDownload::readKept(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    // A file of exactly maxBytes is still read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return std::nullopt;
    return file.readAll();
}

std::optional<QString> CappedDownload::keep(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The bytes go to a temporary file that commit() renames, so a failed write leaves the old
    // copy in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}
