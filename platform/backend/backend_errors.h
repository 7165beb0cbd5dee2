#pragma once

#include <QString>

#include <stdexcept>

// Every failure of the backend client is a BackendError; callers tell the
// kinds apart by type.
class BackendError : public std::runtime_error {
public:
    explicit BackendError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The backend answered and refused the request. message() (and what()) is
// the backend's own message as it stands: for the app's remote procedures a
// short snake-case code such as "family_full".
class BackendRequestError : public BackendError {
public:
    BackendRequestError(const QString &message, int status, QString code = {}, QString details = {}, QString hint = {})
        : BackendError(message), m_status(status), m_code(std::move(code)), m_details(std::move(details)),
          m_hint(std::move(hint))
    {
    }
    // The HTTP status (0 when the refusal was decided by the client, as for
    // "at most one row" answered with several).
    int status() const { return m_status; }
    // The backend's error code (PostgREST's "PGRST116", Postgres' "P0001"), or empty.
    QString code() const { return m_code; }
    QString details() const { return m_details; }
    QString hint() const { return m_hint; }

private:
    int m_status;
    QString m_code;
    QString m_details;
    QString m_hint;
};

// No usable answer: no connection, TLS failure, a stalled transfer, an answer
// too large or not in the expected form.
class BackendNetworkError : public BackendError {
public:
    using BackendError::BackendError;
};

// The client was used before initialize() succeeded; nothing was sent.
class BackendNotInitializedError : public BackendError {
public:
    BackendNotInitializedError() : BackendError(QStringLiteral("the backend client is not initialised")) {}
};
