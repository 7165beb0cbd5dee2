#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

// Loads one view (an Item) into a shown window so that a test can find its
// items by objectName, read their properties and click them. A view that
// takes its model as a property gets the test's model through
// initialProperties.
class QuickViewHarness {
public:
    QuickViewHarness();
    ~QuickViewHarness();

    // Returns false and keeps the QML errors in errors() when the view does
    // not load or the window is not exposed.
    bool load(const QUrl &url, const QVariantMap &initialProperties = {}, QSize size = {800, 600});
    QStringList errors() const { return m_errors; }

    QQuickView *window() const { return m_view.get(); }
    QQuickItem *rootItem() const { return m_view->rootObject(); }
    // The item with that objectName, or nullptr.
    QQuickItem *find(const QString &objectName) const;
    // A left click in the middle of the item.
    void click(QQuickItem *item) const;

private:
    std::unique_ptr<QQuickView> m_view;
    QStringList m_errors;
};
