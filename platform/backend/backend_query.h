#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

class BackendClient;

namespace backend_detail {
// One HTTP exchange with the backend, as the client sends it.
struct Call {
    QByteArray method;
    QString path;
    // Unencoded; the client percent-encodes every key and value.
    QList<std::pair<QString, QString>> query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // An empty "in" list: nothing can match, nothing is sent.
    bool matchesNothing = false;
    // A call to the auth service itself: sent as it is, never held back for
    // a refresh of the session.
    bool authService = false;
    // The bearer of this call in place of the session's token or the key.
    std::optional<QString> bearer;
    // Without a signed-in user, the call goes with the guest's session (when
    // one is held) in place of the key.
    bool asGuest = false;
    // The answer may not be larger than this (nor than the client's own cap).
    std::optional<qint64> maxResponseBytes;
};
struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};
} // namespace backend_detail

// A value compared by a filter. Texts are sent exactly as given (encoded by
// the client, never pasted into the query raw); dates as "yyyy-MM-dd";
// moments as UTC ISO 8601 with milliseconds and "Z".
class BackendValue {
public:
    BackendValue(const QString &text) : m_text(text), m_isText(true) {}
    BackendValue(const char *text) : m_text(QString::fromUtf8(text)), m_isText(true) {}
    BackendValue(int number) : m_text(QString::number(number)) {}
    BackendValue(qint64 number) : m_text(QString::number(number)) {}
    BackendValue(double number) : m_text(QString::number(number, 'g', 17)) {}
    BackendValue(bool flag) : m_text(flag ? QStringLiteral("true") : QStringLiteral("false")) {}
    BackendValue(const QDate &date);
    BackendValue(const QDateTime &moment);

    const QString &text() const { return m_text; }
    bool isText() const { return m_isText; }

private:
    QString m_text;
    bool m_isText = false;
};

// One condition of an "any of" group.
class BackendFilter {
public:
    static BackendFilter eq(const QString &column, const BackendValue &value);
    static BackendFilter neq(const QString &column, const BackendValue &value);
    static BackendFilter gt(const QString &column, const BackendValue &value);
    static BackendFilter gte(const QString &column, const BackendValue &value);
    static BackendFilter lt(const QString &column, const BackendValue &value);
    static BackendFilter lte(const QString &column, const BackendValue &value);
    static BackendFilter in(const QString &column, const QList<BackendValue> &values);
    // A case-insensitive pattern match; "*" in the pattern matches any text.
    // The pattern is quoted like every text, so nothing in it can end the
    // condition.
    static BackendFilter ilike(const QString &column, const BackendValue &pattern);

    // "column.op.value" with the value quoted for a logic group.
    QString render() const;

private:
    QString m_column;
    QString m_op;
    QList<BackendValue> m_values;
    bool m_list = false;
};

// Whom a request goes as while nobody is signed in: the public key, or the
// guest (an anonymous sign-in's session) when the client holds one.
enum class GuestUse { none, ifHeld };

enum class SortOrder { Ascending, Descending };
enum class NullsOrder { Last, First };
enum class DuplicateResolution {
    // An existing row takes the payload's columns and keeps the others.
    Merge,
    // An existing row stays as it is.
    Ignore,
};

// Rows as a table request answered them, with the size of that answer.
struct BackendRows {
    QJsonArray rows;
    qint64 answerBytes = 0;
};

// One request to a table, built step by step and then run with one of
// rows(), single(), maybeSingle() or execute(). Building never talks to the
// backend; a column name that is not a plain identifier throws
// std::invalid_argument at once. Running copies everything it needs, so the
// query may go away while its task runs.
class BackendQuery {
public:
    // Filters, all of which must hold.
    BackendQuery &eq(const QString &column, const BackendValue &value);
    BackendQuery &neq(const QString &column, const BackendValue &value);
    BackendQuery &gt(const QString &column, const BackendValue &value);
    BackendQuery &gte(const QString &column, const BackendValue &value);
    BackendQuery &lt(const QString &column, const BackendValue &value);
    BackendQuery &lte(const QString &column, const BackendValue &value);
    // An empty list matches no row (the request is not sent).
    BackendQuery &in(const QString &column, const QList<BackendValue> &values);
    // At least one of the conditions holds.
    BackendQuery &anyOf(const QList<BackendFilter> &filters);

    // Sorting, in the order the calls are made.
    BackendQuery &order(const QString &column, SortOrder direction = SortOrder::Ascending,
                        NullsOrder nulls = NullsOrder::Last);
    BackendQuery &limit(qint64 count);
    // Rows from..to, both included, counted from 0.
    BackendQuery &range(qint64 from, qint64 to);
    // The answer may not be larger than this; a larger one fails the request.
    BackendQuery &maxAnswerBytes(qint64 bytes);

    // On an insert, upsert, update or delete: answer the written rows with
    // these columns (without it the backend answers nothing).
    BackendQuery &select(const QString &columns = QStringLiteral("*"));

    // Every row (for a write: the rows written, when select() asked for them).
    // An answer of more rows than a limit or range asked for is refused
    // (BackendNetworkError) before its rows are built.
    QCoro::Task<QJsonArray> rows() const;
    // The same, with the size of the answer.
    QCoro::Task<BackendRows> sizedRows() const;
    // Exactly one row; none or several fail with a BackendRequestError.
    QCoro::Task<QJsonObject> single() const;
    // At most one row; several fail with a BackendRequestError.
    QCoro::Task<std::optional<QJsonObject>> maybeSingle() const;
    // Runs a write, ignoring any answer.
    QCoro::Task<> execute() const;

private:
    friend class BackendTable;
    enum class Kind { Select, Insert, Upsert, Update, Delete };
    enum class Shape { Rows, Single, MaybeSingle, Nothing };
    BackendQuery(BackendClient *client, QString table, Kind kind, GuestUse guest);
    BackendQuery &filter(const QString &column, const char *op, const BackendValue &value);
    backend_detail::Call call(Shape shape) const;
    static QCoro::Task<BackendRows> runRows(BackendClient *client, backend_detail::Call call,
                                           std::optional<qint64> maxRows);
    static QCoro::Task<QJsonObject> runSingle(BackendClient *client, backend_detail::Call call);
    static QCoro::Task<std::optional<QJsonObject>> runMaybeSingle(BackendClient *client, backend_detail::Call call);
    static QCoro::Task<> runExecute(BackendClient *client, backend_detail::Call call);

    BackendClient *m_client;
    QString m_table;
    Kind m_kind;
    QString m_columns;
    bool m_returning = false;
    QList<std::pair<QString, QString>> m_filters;
    QStringList m_order;
    std::optional<qint64> m_limit;
    std::optional<qint64> m_offset;
    std::optional<qint64> m_maxAnswerBytes;
    QJsonValue m_body;
    QString m_onConflict;
    DuplicateResolution m_resolution = DuplicateResolution::Merge;
    bool m_matchesNothing = false;
    GuestUse m_guest = GuestUse::none;
};

// A table of the backend: the start of every table request.
class BackendTable {
public:
    // columns: "*" or a comma-separated list ("user_id, prayer_name").
    BackendQuery select(const QString &columns = QStringLiteral("*")) const;
    // One row (an object) or several (an array of objects).
    BackendQuery insert(const QJsonValue &rows) const;
    // onConflict: the comma-separated columns of the unique key
    // ("user_id,prayer_date,prayer_name"); empty means the primary key.
    BackendQuery upsert(const QJsonValue &rows, const QString &onConflict = {},
                        DuplicateResolution resolution = DuplicateResolution::Merge) const;
    // Sets the given columns on every row that the filters match.
    BackendQuery update(const QJsonObject &values) const;
    // Deletes every row that the filters match.
    BackendQuery remove() const;

private:
    friend class BackendClient;
    BackendTable(BackendClient *client, QString name, GuestUse guest);
    BackendClient *m_client;
    QString m_name;
    GuestUse m_guest;
};
