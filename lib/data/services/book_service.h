#pragma once

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "http/http_client.h"

// A download that failed; what() is the text the user is shown.
class BookDownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A download that was cancelled through cancelDownload or deleteBook: no
// failure to show.
class BookDownloadCancelled : public std::runtime_error {
public:
    BookDownloadCancelled() : std::runtime_error("User cancelled download") {}
};

// The PDF volumes of the books shelf, one file per book key in the documents
// folder. A volume counts as downloaded exactly when its file exists; a
// download streams into a side file that takes the book's name only once it
// is complete and is a PDF, so a download that was cut off never counts, and
// one that fails leaves an earlier copy as it was.
class BookService {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{30000};
        // A transfer that moves no bytes for this long is abandoned.
        std::chrono::milliseconds receiveTimeout{3600 * 1000};
        // However it moves, a download is over within this time: a server
        // that sends a byte now and then never stalls. Two hours bring the
        // largest volume at a little over a megabit a second.
        std::chrono::milliseconds deadline{2 * 3600 * 1000};
        qint64 maxBytes = qint64(1) << 30;
        // Plain http to loopback, and the tests' own certificate authority.
        bool allowLoopbackHttp = false;
        QList<QSslCertificate> extraCaCertificates;
    };

    // A file name's bytes, the longest the file systems take (NAME_MAX),
    // less ".pdf" and the side file's suffix.
    static constexpr qsizetype kMaxNameBytes = 255 - 4 - 12;

    BookService();
    explicit BookService(Options options);

    // Fails with BookDownloadCancelled, or BookDownloadError whose text is
    // one of the failure texts. onProgress gets received / total, and is not
    // called while the total is unknown.
    QCoro::Task<> downloadBook(QString key, std::function<void(double)> onProgress, QString fileUrl);
    void cancelDownload(const QString &key);
    // Cancels the key's download, then removes its file; never fails.
    QCoro::Task<> deleteBook(QString key);
    QCoro::Task<bool> isBookDownloaded(QString key);
    QCoro::Task<QString> getBookPath(QString key);
    bool isDownloading(const QString &key) const { return m_running.contains(key); }

    // The key and ".pdf": each character that cannot stand in a file name
    // (and "%" and "~") written as %XX per UTF-8 byte, so that no two keys
    // share a file; a name over kMaxNameBytes bytes is cut and ends with "~"
    // and the key's SHA-256 digest.
    static QString getFileName(const QString &key);

    static const QString kDownloadingSuffix;

private:
    QString pathOf(const QString &key) const;
    void deleteLocalFileOnly(const QString &key) const;

    Options m_options;
    std::unique_ptr<HttpClient> m_http;
    QHash<QString, std::shared_ptr<HttpCancelToken>> m_running;
};
