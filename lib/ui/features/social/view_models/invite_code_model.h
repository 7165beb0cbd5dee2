#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QQuickItem;

// What the buddy and family invite pages share: one code per visit, made
// once at a time, shared as a message with a link to the maker's site or
// copied alone.
class InviteCodeModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)

public:
    bool busy() const { return m_busy; }
    QString code() const { return m_code; }

    Q_INVOKABLE void generate();
    QCoro::Task<> generateNow();
    Q_INVOKABLE void share(QQuickItem *origin);
    Q_INVOKABLE void copyCode();

    // The message around a code: the headline, the link, where in the app
    // the code is entered, the code and its expiry, without a final line
    // break.
    static QString composeShareText(const QString &headline, const QString &link, const QString &place,
                                    const QString &code);

signals:
    void changed();

protected:
    InviteCodeModel(QString logName, QObject *parent);

    // A new code from the backend; failures reach the caller.
    virtual QCoro::Task<QString> makeCode() = 0;
    virtual QString shareTextFor(const QString &code) const = 0;

private:
    QString m_logName;
    bool m_busy = false;
    QString m_code;
};
