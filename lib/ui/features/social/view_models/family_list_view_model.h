#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

#include "data/repositories/social/family_records.h"

class FamilyRepository;

// The families as rows: id, name and "Created Mar 7, 2026".
class FamilyListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by FamilyListViewModel")
public:
    enum Roles { FamilyIdRole = Qt::UserRole + 1, NameRole, SubtitleRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFamilies(const QList<Family> &families);
    const QList<Family> &families() const { return m_families; }

    // "Created " and the date as the backend wrote it, without a leading zero.
    static QString subtitleFor(const Family &family);

private:
    QList<Family> m_families;
};

// The Family Circle entry: the user's families, creating one and entering
// a code someone shared. A failed reload keeps the families shown; a first
// load that fails says so instead of claiming there is none.
class FamilyListViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(FamilyListModel *families READ familyRows CONSTANT)

public:
    explicit FamilyListViewModel(QObject *parent = nullptr);
    explicit FamilyListViewModel(std::shared_ptr<FamilyRepository> repository, QObject *parent = nullptr);

    bool signedIn() const;
    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    int count() const { return int(m_rows->families().size()); }
    FamilyListModel *familyRows() const { return m_rows; }
    QList<Family> families() const { return m_rows->families(); }
    std::exception_ptr error() const { return m_error; }

    Q_INVOKABLE void reload();
    // The sign-in sheet, for a signed-out user.
    Q_INVOKABLE void signIn();
    QCoro::Task<> load();
    // The new family's id, or nothing (the failure is kept in error()).
    QCoro::Task<std::optional<QString>> createFamily(QString name);

    // The flows of the screen's buttons.
    Q_INVOKABLE void startCreate();
    Q_INVOKABLE void openFamily(const QString &familyId);
    Q_INVOKABLE void openAccept();

signals:
    void changed();

private:
    QCoro::Task<> createFromDialog();
    QCoro::Task<> openThenReload(QString route, QVariantMap args);

    std::shared_ptr<FamilyRepository> m_repository;
    FamilyListModel *m_rows;
    bool m_loading = true;
    bool m_loaded = false;
    bool m_loadFailed = false;
    std::exception_ptr m_error;
};
