#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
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
    // An item below another by objectName, through the visual tree, which
    // also holds what a Repeater or a Loader made; nullptr when none is.
    static QQuickItem *itemBelow(QQuickItem *parent, const QString &name);
    // The root itself when it has that objectName, else itemBelow(root, name).
    static QQuickItem *findInTree(QQuickItem *root, const QString &name);
    // A left click in the middle of the item.
    void click(QQuickItem *item) const;
    // Moves the pointer onto the middle of the item, or off the window.
    void hover(QQuickItem *item) const;

    // Renders the view once in light and once in dark and writes
    // <screenshots>/<name>-light.png and <name>-dark.png, the window sized to
    // the root item's implicit size when it has one. setDark switches the
    // brightness the view follows. Returns the files written (empty when a
    // frame could not be grabbed or written).
    // `looked` sees each frame while the view still shows it.
    QStringList saveThemeShots(const QString &name, const std::function<void(bool dark)> &setDark,
                               const std::function<void(bool dark, const QImage &frame)> &looked = {});
    // The window's frame once the page has come to rest (or, on a page that
    // keeps moving, once a theme's colours have surely settled).
    QImage restingFrame() const;
    // How long a theme switch animates at most (the home timeline's colours
    // take 650 ms) and a tick more: a frame grabbed later shows the new theme
    // whole. Animations run on the clock, so a busy machine draws fewer of
    // their frames but does not make them longer.
    static constexpr int kThemeChangeMs = 800;
    // How long a page takes at most to come to rest after a change (the
    // longest entrance runs for two seconds), with room for a busy machine.
    static constexpr int kRestMs = 2500;
    // The build's folder for screenshots a person looks at.
    static QString screenshotFolder();

private:
    std::unique_ptr<QQuickView> m_view;
    QStringList m_errors;
};
