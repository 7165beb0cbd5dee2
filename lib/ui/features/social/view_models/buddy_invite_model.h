#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

class BuddyRepository;
class QQuickItem;

// The invite page: one code per visit, shared as a message with the link
// to the maker's site or copied alone.
class BuddyInviteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)

public:
    explicit BuddyInviteModel(QObject *parent = nullptr);
    explicit BuddyInviteModel(std::shared_ptr<BuddyRepository> repository, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString code() const { return m_code; }

    // The maker's site, "/invite/" and the code.
    static QString inviteLink(const QString &code);
    static QString shareText(const QString &code);

    Q_INVOKABLE void generate();
    QCoro::Task<> generateNow();
    Q_INVOKABLE void share(QQuickItem *origin);
    Q_INVOKABLE void copyCode();

signals:
    void changed();

private:
    std::shared_ptr<BuddyRepository> m_repository;
    bool m_busy = false;
    QString m_code;
};
