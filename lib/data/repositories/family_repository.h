#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

// A Family Circle the user belongs to.
struct Family {
    QString id;
    QString name;
    QDateTime createdAt;
};

// Family Circle membership, invites and dashboards.
class FamilyRepository {
public:
    virtual ~FamilyRepository() = default;

    // The families the user is an active member of. Families cannot be made
    // yet, so there are none.
    virtual QCoro::Task<QList<Family>> getMyFamilies() { co_return QList<Family>{}; }
};
