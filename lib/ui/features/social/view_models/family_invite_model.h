#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

class FamilyRepository;
class QQuickItem;

// The family invite page: one code per visit, shared as a message with the
// link to the maker's site or copied alone.
class FamilyInviteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString familyId READ familyId WRITE setFamilyId NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)

public:
    explicit FamilyInviteModel(QObject *parent = nullptr);
    explicit FamilyInviteModel(std::shared_ptr<FamilyRepository> repository, QObject *parent = nullptr);

    QString familyId() const { return m_familyId; }
    void setFamilyId(const QString &id);
    bool busy() const { return m_busy; }
    QString code() const { return m_code; }

    // The maker's site, "/family-invite/" and the code.
    static QString inviteLink(const QString &code);
    static QString shareText(const QString &code);

    Q_INVOKABLE void generate();
    QCoro::Task<> generateNow();
    Q_INVOKABLE void share(QQuickItem *origin);
    Q_INVOKABLE void copyCode();

signals:
    void changed();

private:
    std::shared_ptr<FamilyRepository> m_repository;
    QString m_familyId;
    bool m_busy = false;
    QString m_code;
};
