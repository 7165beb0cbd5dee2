/*
 * Holds the loaded state of one family and the actions on it for the dashboard screen. Methods
 * returning a task do the work and report success to C++ callers, while the void invokables are
 * for QML: they start those tasks, ask the user where needed and show failures. The screen sets
 * the family id first and then loads, after which the getters answer from the stored result of the
 * last reads. State changes are announced by changed() and a rebuilt card list by cardsChanged().
 */
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

#include "data/repositories/social/family_repository.h"

// These types appear here only behind pointers, so declarations are enough. The repository header
// is included because family data is stored by value.
class Clock;
class ContactPicker;
class FamilyMemberCardModel;
class QQuickItem;

// One family's dashboard: the family, its active members as cards with
// today's marks, and the admin actions beside leaving. A failed reload
// keeps what is shown; a first load that fails says so.
class FamilyViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString familyId READ familyId WRITE setFamilyId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY changed)
    Q_PROPERTY(bool isFull READ isFull NOTIFY changed)
    Q_PROPERTY(QStringList familyMenuItems READ familyMenuItems NOTIFY changed)
    Q_PROPERTY(QList<QObject *> cards READ cards NOTIFY cardsChanged)

public:
    static constexpr int kMaxMembers = 5;

    explicit FamilyViewModel(QObject *parent = nullptr);
    // Tests: other services than the locator's, and another clock.
    FamilyViewModel(std::shared_ptr<FamilyRepository> repository, std::shared_ptr<ContactPicker> picker,
                    const Clock *clock = nullptr, QObject *parent = nullptr);

    QString familyId() const { return m_familyId; }
    void setFamilyId(const QString &id);
    QString title() const;
    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    bool isAdmin() const;
    // Four members leave room and five or more count as full. Before the first load the list is
    // empty, so this is false.
    bool isFull() const { return m_members.size() >= kMaxMembers; }
    QStringList familyMenuItems() const;
    QList<QObject *> cards() const;
    QList<FamilyMemberCardModel *> cardModels() const { return m_cards; }
    const std::optional<Family> &family() const { return m_family; }
    QList<FamilyMember> members() const { return m_members; }
    const FamilyTodayStatus &todayStatus() const { return m_todayStatus; }
    std::exception_ptr error() const { return m_error; }

    Q_INVOKABLE void reload();
    QCoro::Task<> load();
    QCoro::Task<bool> leaveFamily();
    QCoro::Task<bool> deleteFamily();
    // A true result does not refresh the title; the caller has to run load() afterwards.
    QCoro::Task<bool> rename(QString name);
    // Unlike rename(), the three member actions reload by themselves after success.
    QCoro::Task<bool> removeMember(QString userId);
    QCoro::Task<bool> promoteMember(QString userId);
    QCoro::Task<bool> demoteAdmin(QString userId);

    // The flows of the screen's buttons and menus.
    Q_INVOKABLE void openInvite();
    Q_INVOKABLE void openRename();
    Q_INVOKABLE void chooseFamilyMenuItem(QQuickItem *context, const QString &item);
    Q_INVOKABLE void chooseMemberMenuItem(QQuickItem *context, const QString &userId, const QString &item);

signals:
    void changed();
    // Kept apart from changed() so that a new loading flag or error does not make QML read the
    // card list again.
    void cardsChanged();
    // The family was left or deleted: the dashboard closes.
    void closeRequested();

private:
    enum class Operation { Leave, Delete, Rename };
    QCoro::Task<bool> runFamilyOperation(Operation operation, QString name);
    QCoro::Task<bool> runMemberOperation(QString procedure, QString userId);
    QCoro::Task<> inviteThenReload();
    QCoro::Task<> renameFromDialog();
    QCoro::Task<> confirmThenClose(QPointer<QQuickItem> context, bool deleting);
    QCoro::Task<> memberAction(QPointer<QQuickItem> context, QString userId, QString item);
    void rebuildCards();
    std::optional<QString> selfId() const;

    std::shared_ptr<FamilyRepository> m_repository;
    std::shared_ptr<ContactPicker> m_picker;
    const Clock *m_clock;
    QString m_familyId;
    // Starts true so that the screen shows loading, not an empty family, before the first load
    // begins.
    bool m_loading = true;
    // Set by the first load that completes without failure and not cleared again; m_loadFailed is
    // derived from it.
    bool m_loaded = false;
    bool m_loadFailed = false;
    // Empty before the first read and also when the repository finds no such family; title() then
    // falls back to "Family".
    std::optional<Family> m_family;
    QList<FamilyMember> m_members;
    FamilyTodayStatus m_todayStatus;
    std::exception_ptr m_error;
    // The cards shown now, in the order of m_members. The list does not own them; the dashboard
    // does, as their QObject parent.
    QList<FamilyMemberCardModel *> m_cards;
    // One card per user id for the life of the dashboard.
    QHash<QString, FamilyMemberCardModel *> m_cardsByUser;
};
