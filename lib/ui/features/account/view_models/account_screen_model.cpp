/*
 * Holds an account screen's services and its view item, and tells from both whether that screen is
 * still shown.
 */
#include "ui/features/account/view_models/account_screen_model.h"

#include "asset_bundle/asset_bundle.h"

AccountScreenModel::AccountScreenModel(AccountServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

void AccountScreenModel::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    // Stays true once a view was set, so stillShown can tell a screen that has gone from a model
    // that never had one.
    m_hadView = m_hadView || view;
    emit viewChanged();
}

bool AccountScreenModel::stillShown() const
{
    // A model without a screen (a test's) is shown while it lives.
    if (!m_hadView)
        return true;
    // Without a holds function, having a view is enough.
    return m_view && (!m_services.holds || m_services.holds(m_view));
}

QUrl AccountScreenModel::assetUrl(const QString &path)
{
    if (AssetBundle *assets = AssetBundle::shared())
        return QUrl::fromLocalFile(assets->filePath(path));
    return QUrl::fromLocalFile(AssetBundle(AssetBundle::defaultRoot()).filePath(path));
}
