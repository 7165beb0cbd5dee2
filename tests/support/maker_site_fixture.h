#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>

#include "loopback_http_server.h"

// The maker's web site on 127.0.0.1 over plain http (the clients of the tests
// allow loopback http). Each path answers with a status and a body, sent with
// a Content-Length or chunked, or never answers at all.
class MakerSiteFixture : public LoopbackHttpServer {
public:
    enum class Framing { contentLength, chunked, silent };
    struct Answer {
        int status = 200;
        QByteArray body;
        Framing framing = Framing::contentLength;
    };

    MakerSiteFixture();

    void setAnswer(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    // The site's base address (scheme, host and port, no path).
    QUrl baseUrl() const;
    int requests(const QString &path) const { return m_requests.value(path); }
    // The request headers last seen for the path, names in lower case.
    QHash<QByteArray, QByteArray> lastHeaders(const QString &path) const { return m_headers.value(path); }

protected:
    void serve(QTcpSocket *socket, const RequestHead &request) override;

private:
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    QHash<QString, QHash<QByteArray, QByteArray>> m_headers;
    // Silent connections stay open until the fixture goes.
    QList<QPointer<QTcpSocket>> m_held;
};
