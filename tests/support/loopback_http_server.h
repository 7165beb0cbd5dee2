#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A plain http server on 127.0.0.1 for the tests' fixture sites: it gathers
// each connection's bytes until the request's head is whole and hands the
// request to serve(), which writes the answer (or holds the connection).
class LoopbackHttpServer : public QTcpServer {
public:
    struct RequestHead {
        // The request line's target: path and query.
        QString target;
        // Names in lower case.
        QHash<QByteArray, QByteArray> headers;
    };

    // `name` says which fixture could not listen.
    explicit LoopbackHttpServer(const char *name);

    static QByteArray reasonPhrase(int status);

protected:
    void incomingConnection(qintptr handle) override;
    virtual void serve(QTcpSocket *socket, const RequestHead &request) = 0;

private:
    void readRequest(QTcpSocket *socket);

    QHash<QTcpSocket *, QByteArray> m_pending;
};
