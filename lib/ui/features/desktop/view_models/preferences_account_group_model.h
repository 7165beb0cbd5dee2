#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

#include "ui/features/desktop/view_models/preferences_account_card.h"
#include "ui/features/desktop/view_models/preferences_model.h"

// The "Account" and "Updates" groups' texts: the account card, rebuilt from
// the page's account on every change of the page (sign-in and sign-out
// events and the profile refresh all change it), and the update row's
// subtitle. The actions are the page's own, but for opening the notices.
class PreferencesAccountGroupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreferencesModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(PreferencesAccountCard card READ card NOTIFY changed)
    // "Get new versions from " and the product site's host.
    Q_PROPERTY(QString updatesSubtitle READ updatesSubtitle CONSTANT)

public:
    using QObject::QObject;

    PreferencesModel *page() const { return m_page; }
    void setPage(PreferencesModel *page);
    PreferencesAccountCard card() const;
    QString updatesSubtitle() const;

    // The third-party notices in a dialog over the context item's window.
    Q_INVOKABLE void openNotices(QQuickItem *context);

signals:
    void changed();

private:
    QPointer<PreferencesModel> m_page;
};
