#include "quick_view_harness.h"
#include "checkout_path.h"
#include "still_frame.h"

#include <QDir>
#include <QtMath>
#include <QQmlEngine>
#include <QTest>

namespace {
// Qt maps this quality to zlib's fastest level: the same pixels in about
// two thirds of the default's time, over the run's hundreds of shots.
constexpr int kFastPngQuality = 80;

// Whether an animation that never ends runs in the item or below it (a
// spinner, a shimmer, a pulse): then the frame never stands still.
bool endlessAnimationRuns(const QQuickItem *item)
{
    for (const QObject *child : item->children()) {
        // Animation.Infinite is a negative loop count.
        if (child->inherits("QQuickAbstractAnimation") && child->property("running").toBool()
            && child->property("loops").toInt() < 0)
            return true;
    }
    for (const QQuickItem *child : item->childItems())
        if (child->isVisible() && endlessAnimationRuns(child))
            return true;
    return false;
}
} // namespace

QuickViewHarness::QuickViewHarness() : m_view(std::make_unique<QQuickView>()) {}

QuickViewHarness::~QuickViewHarness() = default;

bool QuickViewHarness::load(const QUrl &url, const QVariantMap &initialProperties, QSize size)
{
    m_errors.clear();
    m_view->setInitialProperties(initialProperties);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(size);
    m_view->setSource(url);
    for (const QQmlError &error : m_view->errors())
        m_errors << error.toString();
    if (m_view->status() != QQuickView::Ready || !m_view->rootObject())
        return false;
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get())) {
        m_errors << QStringLiteral("the window was not exposed");
        return false;
    }
    return true;
}

QQuickItem *QuickViewHarness::find(const QString &objectName) const
{
    QQuickItem *root = rootItem();
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    return root->findChild<QQuickItem *>(objectName);
}

QQuickItem *QuickViewHarness::itemBelow(QQuickItem *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = itemBelow(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *QuickViewHarness::findInTree(QQuickItem *root, const QString &name)
{
    if (root && root->objectName() == name)
        return root;
    return itemBelow(root, name);
}

void QuickViewHarness::click(QQuickItem *item) const
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
}

void QuickViewHarness::hover(QQuickItem *item) const
{
    const QPoint at = item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint()
                           : QPoint(m_view->width() + 10, m_view->height() + 10);
    QTest::mouseMove(m_view.get(), at);
}

QImage QuickViewHarness::restingFrame() const
{
    // A page that keeps moving (a spinner) never comes to rest: its frame is
    // taken once a theme's colours have surely settled.
    const bool endless = endlessAnimationRuns(m_view->contentItem());
    return waitForStillFrame(m_view.get(), endless ? kThemeChangeMs : kRestMs).frame;
}

QString QuickViewHarness::screenshotFolder() { return checkoutPath(MIQVERA_SCREENSHOT_DIR); }

QStringList QuickViewHarness::saveThemeShots(const QString &name, const std::function<void(bool dark)> &setDark,
                                             const std::function<void(bool dark, const QImage &frame)> &looked)
{
    QStringList written;
    QQuickItem *root = rootItem();
    if (!root)
        return written;
    if (root->implicitWidth() > 0 && root->implicitHeight() > 0)
        m_view->resize(QSize(qCeil(root->implicitWidth()), qCeil(root->implicitHeight())));
    QDir().mkpath(screenshotFolder());
    for (const bool dark : {false, true}) {
        setDark(dark);
        const QImage frame = restingFrame();
        const QString file = QDir(screenshotFolder()).filePath(name + (dark ? "-dark.png" : "-light.png"));
        if (frame.isNull() || !frame.save(file, "PNG", kFastPngQuality))
            return {};
        written << file;
        if (looked)
            looked(dark, frame);
    }
    return written;
}
