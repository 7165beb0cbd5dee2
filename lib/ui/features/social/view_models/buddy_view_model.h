#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

class BuddyLinkCardModel;
class BuddyRepository;
class ContactPicker;
class QQuickItem;

// The Spiritual Buddy list: the user's active links as cards, reloaded on
// every return from the invite or accept page and after a removal. A failed
// reload keeps the cards shown; a first load that fails says so.
class BuddyViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY changed)
    Q_PROPERTY(QList<QObject *> cards READ cards NOTIFY cardsChanged)

public:
    explicit BuddyViewModel(QObject *parent = nullptr);
    // Tests: another repository and picker than the service locator's.
    BuddyViewModel(std::shared_ptr<BuddyRepository> repository, std::shared_ptr<ContactPicker> picker,
                   QObject *parent = nullptr);

    bool signedIn() const;
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    QList<QObject *> cards() const;
    QList<BuddyLinkCardModel *> cardModels() const { return m_cards; }

    Q_INVOKABLE void reload();
    // The sign-in sheet, for a signed-out user.
    Q_INVOKABLE void signIn();
    QCoro::Task<> load();
    QCoro::Task<> revokeLink(QString linkId);
    // Asks first; only a confirmed removal goes ahead.
    Q_INVOKABLE void confirmRemove(QQuickItem *context, const QString &linkId);
    // The invite or accept page, then a reload.
    Q_INVOKABLE void openInvite();
    Q_INVOKABLE void openAccept();

signals:
    void changed();
    void cardsChanged();

private:
    QCoro::Task<> removeAfterConfirming(QPointer<QQuickItem> context, QString linkId);
    QCoro::Task<> openThenReload(QString route);

    std::shared_ptr<BuddyRepository> m_repository;
    std::shared_ptr<ContactPicker> m_picker;
    QList<BuddyLinkCardModel *> m_cards;
    bool m_loading = true;
    bool m_loaded = false;
    bool m_loadFailed = false;
};
