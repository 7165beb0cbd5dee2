/*
 * Holds the link between a screen's model and its item, and turns asset paths into local file
 * URLs.
 */
#include "ui/core/navigation/phone_screen_model.h"

#include "asset_bundle/asset_bundle.h"

PhoneScreenModel::PhoneScreenModel(Holds holds, QObject *parent) : QObject(parent), m_holds(std::move(holds)) {}

void PhoneScreenModel::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    // Stays true once a view was set, so a null view later means a lost screen, not a model that
    // never had one.
    m_hadView = m_hadView || view;
    emit viewChanged();
}

bool PhoneScreenModel::stillShown() const
{
    // A model without a screen (a test's) is shown while it lives.
    if (!m_hadView)
        return true;
    return m_view && (!m_holds || m_holds(m_view));
}

QUrl PhoneScreenModel::assetUrl(const QString &path)
{
    if (AssetBundle *assets = AssetBundle::shared())
        return QUrl::fromLocalFile(assets->filePath(path));
    return QUrl::fromLocalFile(AssetBundle(AssetBundle::defaultRoot()).filePath(path));
}

#include "moc_phone_screen_model.cpp"
