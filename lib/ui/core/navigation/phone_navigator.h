#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "ui/core/navigation/pending_result.h"
#include "ui/core/navigation/phone_routes.h"
#include "widgets/page_transitions.h"

class QJSEngine;
class QQmlComponent;
class QQmlEngine;
class QVariantAnimation;
class QQuickWindow;

// How a dialog or bottom sheet opens over the pages.
struct PhoneModalOptions {
    QColor barrierColor = QColor(0, 0, 0, 138);
    // A tap on the barrier closes it (with no result).
    bool barrierDismissible = true;
    // What assistive technology calls the barrier.
    QString barrierLabel;
    std::chrono::milliseconds transitionDuration{200};
    QEasingCurve curve{QEasingCurve::OutCubic};

    // From QML's { barrierColor, barrierDismissible, barrierLabel,
    // transitionDuration (ms), curve (an Easing.Type) }.
    static PhoneModalOptions fromMap(const QVariantMap &map, PhoneModalOptions defaults);
};

// The phone edition's one navigator: the root's page stack with the dialogs
// and sheets above it. Pages, dialogs and sheets are opened by their
// registered name (PhoneRoutes) and each answers its opener once it leaves:
// the value given to pop(value), none on a plain back or when it was removed.
// The page shown again after a pop is told through appRouteObserver under
// its entry's own key, so two pages of one route never hear each other.
// Pages and their models are destroyed once their exit transition has run.
class PhoneNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY changed)
    Q_PROPERTY(bool canPop READ canPop NOTIFY changed)
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY changed)
    Q_PROPERTY(int openModals READ openModals NOTIFY changed)

public:
    using Result = std::optional<QVariant>;
    using Transition = PageTransitions::Route;

    // What the user is told when a page, dialog or sheet cannot be made.
    static constexpr const char *kCannotOpen = "This screen could not be opened. Please try again later.";

    static PhoneNavigator &instance();
    static PhoneNavigator *create(QQmlEngine *, QJSEngine *);

    // The root hands over its page stack (PhonePageStack) and the layer its
    // dialogs and sheets open in; whatever an earlier root held answers none.
    Q_INVOKABLE void attach(QQuickItem *stack, QQuickItem *modalLayer);
    bool isAttached() const { return m_stack; }
    // Whether item is the page stack the root handed over.
    bool isStack(const QQuickItem *item) const { return item && item == m_stack; }

    QCoro::Task<Result> push(QString route, QVariantMap args = {}, Transition transition = PageTransitions::Page);
    // The top page gives way (its opener hears none).
    QCoro::Task<Result> replace(QString route, QVariantMap args = {}, Transition transition = PageTransitions::Page);
    // Every page, dialog and sheet gives way (their openers hear none).
    QCoro::Task<Result> resetTo(QString route, QVariantMap args = {}, Transition transition = PageTransitions::Page);
    // A route that is not a registered dialog (or sheet) answers none at once.
    QCoro::Task<Result> showDialog(QString route, QVariantMap args = {}, PhoneModalOptions options = {});
    QCoro::Task<Result> showBottomSheet(QString route, QVariantMap args = {}, PhoneModalOptions options = sheetDefaults());
    static PhoneModalOptions sheetDefaults();
    // Shows the dialog or sheet registered as route, with its kind's
    // defaults, and reads its answer as a T (bool, int or qint64): none when
    // it closed without one, or with a number that is not a whole one.
    template <typename T>
    QCoro::Task<std::optional<T>> askFor(QString route, QVariantMap args);

    // Closes the top dialog or sheet, else the top page when one lies below
    // it, answering value (none when it is undefined); true when something
    // closed. On the first page it does nothing.
    Q_INVOKABLE bool pop(const QVariant &value = QVariant());
    bool popWith(Result value);
    bool canPop() const { return !m_modals.empty() || m_pages.size() > 1; }
    // The system back (Escape, the Back key): closes the top dialog or
    // sheet, else pops, with no result. A page whose interceptsBack is true
    // decides for itself: its backRequested() runs instead.
    Q_INVOKABLE bool back();

    // QML's ways in; done (optional) is called with the answer, undefined
    // for none.
    Q_INVOKABLE void open(const QString &route, const QVariantMap &args = {}, int transition = PageTransitions::Page,
                          const QJSValue &done = QJSValue());
    Q_INVOKABLE void openReplacing(const QString &route, const QVariantMap &args = {},
                                   int transition = PageTransitions::Page);
    Q_INVOKABLE void openResetting(const QString &route, const QVariantMap &args = {},
                                   int transition = PageTransitions::Page);
    Q_INVOKABLE void openDialog(const QString &route, const QVariantMap &args = {}, const QVariantMap &options = {},
                                const QJSValue &done = QJSValue());
    Q_INVOKABLE void openSheet(const QString &route, const QVariantMap &args = {}, const QVariantMap &options = {},
                               const QJSValue &done = QJSValue());
    // Called by a modal's barrier when tapped.
    Q_INVOKABLE void barrierTapped(QQuickItem *modal);

    // Whether item is on one of this navigator's pages, dialogs or sheets.
    Q_INVOKABLE bool holds(QQuickItem *item) const;
    // Whether item lies in a dialog or sheet that is open (not closing).
    bool isInOpenModal(QQuickItem *item) const;
    // Closes the open dialog or sheet that holds item, whether or not it is
    // the top one, answering value (none when it is undefined); false when
    // there is none.
    Q_INVOKABLE bool closeModalOf(QQuickItem *item, const QVariant &value = QVariant());
    // The key of the page entry that holds item ("" when none).
    static QString routeKeyOf(const QQuickItem *item);
    // The page shown now, or null.
    QQuickItem *currentPage() const;

    int depth() const { return int(m_pages.size()); }
    QString currentRoute() const;
    int openModals() const { return int(m_modals.size()); }
    QStringList routes() const;

signals:
    void changed();

protected:
    // The Back key while a menu or dialog of the window's overlay is open:
    // it closes that first, wherever the keyboard is.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Placement { Push, Replace, Reset };
    struct PageEntry {
        QString route;
        QString key;
        QPointer<QQuickItem> item; // the PageRoute
        std::shared_ptr<PendingResult> result;
    };
    struct ModalEntry {
        QString route;
        QPointer<QQuickItem> item; // the PhoneModal
        std::shared_ptr<PendingResult> result;
        PhoneModalOptions options;
    };

    explicit PhoneNavigator(QObject *parent = nullptr);

    std::shared_ptr<PendingResult> place(const QString &route, const QVariantMap &args, Transition transition,
                                         Placement placement);
    QCoro::Task<Result> showModal(QString route, QVariantMap args);
    template <typename T>
    static std::optional<T> answerAs(const Result &answer);
    std::shared_ptr<PendingResult> openModal(const QString &route, const QVariantMap &args,
                                             const PhoneModalOptions &options, PhoneRoutes::Kind kind);
    void closeModal(size_t index, Result value);
    // The open modal whose item is item or holds it, or -1.
    qsizetype modalIndexOf(QQuickItem *item) const;
    void popPage(Result value);
    void forgetAll();
    QQmlComponent *component(const QUrl &view);
    void animateModal(QQuickItem *modal, const PhoneModalOptions &options, bool opening);
    static void answerInQml(const QJSValue &done, std::shared_ptr<PendingResult> result);
    void watchKeysOf(QQuickWindow *window);

    QPointer<QQuickItem> m_stack;
    QPointer<QQuickItem> m_modalLayer;
    QPointer<QQuickWindow> m_window;
    std::vector<PageEntry> m_pages;
    std::vector<ModalEntry> m_modals;
    quint64 m_nextKey = 1;
};

template <typename T>
QCoro::Task<std::optional<T>> PhoneNavigator::askFor(QString route, QVariantMap args)
{
    // Made before it is awaited: GCC 12 mishandles the temporaries of an
    // awaited call.
    QCoro::Task<Result> showing = showModal(std::move(route), std::move(args));
    const Result answer = co_await std::move(showing);
    co_return answerAs<T>(answer);
}

template <typename T>
std::optional<T> PhoneNavigator::answerAs(const Result &answer)
{
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, qint64>);
    if (!answer)
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        return answer->toBool();
    } else {
        bool ok = false;
        T value{};
        if constexpr (std::is_same_v<T, int>)
            value = answer->toInt(&ok);
        else
            value = answer->toLongLong(&ok);
        return ok ? std::optional<T>(value) : std::nullopt;
    }
}
