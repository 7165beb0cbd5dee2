/*
 * Keeps the open pages and the dialogs and sheets above them in two lists, and mirrors both onto
 * QML items: pages through methods called on the stack, dialogs and sheets as frames made in the
 * modal layer. Each opening makes a PendingResult that settles when its entry leaves, or at once
 * when nothing could be opened; C++ callers await it and QML callers may pass a handler. An entry
 * is off its list before its result settles, so an opener that resumes sees the new state. attach
 * must come first, since without a stack nothing opens.
 */
#include "ui/core/navigation/phone_navigator.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <algorithm>

#include "data/services/messages/toast_service.h"
#include "ui/core/navigation/open_popups.h"
#include "utils/guarded.h"
#include "utils/qml_singleton.h"
#include "utils/route_observer.h"

namespace {

// The frame around each dialog and sheet. openModal and animateModal reach into it by property
// name, so names such as contentHolder, pagesBelow and progress must match the QML.
const QUrl kModalView(QStringLiteral("qrc:/Miqvera/ui/core/navigation/PhoneModal.qml"));

// Turns an answer given in QML into a Result: no value and undefined both mean none, while
// anything else, false and 0 included, is an answer.
std::optional<QVariant> fromQml(const QVariant &value)
{
    if (!value.isValid())
        return std::nullopt;
    // A QJSValue that is undefined arrives as itself.
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = value.value<QJSValue>();
        if (js.isUndefined())
            return std::nullopt;
        // Unwrapped, so that a C++ opener gets a plain variant and no JavaScript value.
        return js.toVariant();
    }
    return value;
}

// A page that cannot be made says so in the log rather than leaving an
// unexplained empty page.
void reportErrors(const QQmlComponent &component, const QString &route)
{
    if (component.isError())
        qWarning().noquote() << "PhoneNavigator: cannot open" << route << ":" << component.errorString();
}

// ... and tells the user, who tapped for it, that it will not come.
void tellCannotOpen()
{
    ToastService::instance().show(QString::fromLatin1(PhoneNavigator::kCannotOpen), QColor(0xFFC62828u),
                                  IconData{0xE001, QStringLiteral("MaterialIcons"), std::nullopt});
}

// Whether a dialog or sheet lies above every page: a page pushed while it
// was open lies above it until that page goes. (PhoneModal keeps how many
// pages lay below it when it opened.)
bool uncovered(const QQuickItem *modal, size_t pages)
{
    // A sheet opened over two pages has pagesBelow 2 and shows while there are two. A third page
    // hides it, as 2 >= 3 fails, and popping that page shows it again. An entry whose item is gone
    // counts as uncovered, so back can still remove it.
    return !modal || size_t(modal->property("pagesBelow").toInt()) >= pages;
}

template <typename Modals>
bool modalOnTop(const Modals &modals, size_t pages)
{
    // The list is in opening order, so only its last entry can be on top.
    return !modals.empty() && uncovered(modals.back().item.data(), pages);
}

// Shows the dialogs and sheets that no page covers and hides the others,
// then gives the keyboard to whatever is on top: the page being left may
// still hold it, and once that page is gone nothing would, and no key would
// reach the navigator any more.
template <typename Modals>
void restack(const Modals &modals, size_t pages, QQuickItem *page)
{
    // The list runs from lowest to highest, so the last one shown ends up here and takes the
    // keyboard.
    QQuickItem *top = nullptr;
    for (const auto &modal : modals) {
        if (!modal.item)
            continue;
        const bool shown = uncovered(modal.item.data(), pages);
        modal.item->setVisible(shown);
        if (shown)
            top = modal.item.data();
    }
    if (!top)
        top = page;
    if (top)
        top->forceActiveFocus();
}

} // namespace

// The options passed in are the defaults, and a key missing from the map leaves its default alone.
// This is how a sheet keeps its own duration while a caller changes only the colour.
PhoneModalOptions PhoneModalOptions::fromMap(const QVariantMap &map, PhoneModalOptions options)
{
    if (const QVariant colour = map.value(QStringLiteral("barrierColor")); colour.isValid())
        options.barrierColor = colour.value<QColor>();
    if (map.contains(QStringLiteral("barrierDismissible")))
        options.barrierDismissible = map.value(QStringLiteral("barrierDismissible")).toBool();
    if (map.contains(QStringLiteral("barrierLabel")))
        options.barrierLabel = map.value(QStringLiteral("barrierLabel")).toString();
    // A negative duration becomes 0, which animateModal treats as no animation.
    if (map.contains(QStringLiteral("transitionDuration")))
        options.transitionDuration = std::chrono::milliseconds(
            std::max<qint64>(0, map.value(QStringLiteral("transitionDuration")).toLongLong()));
    if (map.contains(QStringLiteral("curve"))) {
        const QVariant curve = map.value(QStringLiteral("curve"));
        // QML may give a whole easing curve or just a number of its Easing enumeration. The exact
        // type is tested so that a number goes the second way.
        options.curve = curve.canConvert<QEasingCurve>() && curve.metaType() == QMetaType::fromType<QEasingCurve>()
                            ? curve.value<QEasingCurve>()
                            : QEasingCurve(QEasingCurve::Type(curve.toInt()));
    }
    return options;
}

PhoneNavigator::PhoneNavigator(QObject *parent) : QObject(parent) {}

PhoneNavigator &PhoneNavigator::instance()
{
    static PhoneNavigator navigator;
    return navigator;
}

PhoneNavigator *PhoneNavigator::create(QQmlEngine *, QJSEngine *) { return exposeToQml(instance()); }

PhoneModalOptions PhoneNavigator::sheetDefaults()
{
    PhoneModalOptions options;
    options.transitionDuration = std::chrono::milliseconds(250);
    return options;
}

void PhoneNavigator::attach(QQuickItem *stack, QQuickItem *modalLayer)
{
    // The old root's openers are answered before the pointers move to the new root.
    forgetAll();
    // Otherwise the old root's later destruction would call forgetAll and empty the lists of the
    // new one.
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    m_stack = stack;
    m_modalLayer = modalLayer;
    // The window may still be null here; windowChanged then brings it.
    watchKeysOf(stack ? stack->window() : nullptr);
    if (stack) {
        // The root going away takes its pages with it.
        connect(stack, &QObject::destroyed, this, [this]() { forgetAll(); });
        // The root is attached as it is made, before it is in its window.
        connect(stack, &QQuickItem::windowChanged, this, &PhoneNavigator::watchKeysOf);
    }
    emit changed();
}

// Moves the key filter so that it sits on one window at a time; a null window only removes it.
void PhoneNavigator::watchKeysOf(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

// Sees the Back key before the window passes it to the item with the keyboard. With a popup open
// the key is used up even if the popup's close policy keeps it open, so the page beneath does not
// go back instead. Without a popup the key travels on as usual.
bool PhoneNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back) {
        if (QObject *popup = OpenPopups::top(m_window)) {
            OpenPopups::dismiss(popup);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PhoneNavigator::forgetAll()
{
    // Openers hear none only after the lists are empty, so a resumed opener
    // sees the navigator as it now is.
    std::vector<std::shared_ptr<PendingResult>> results;
    for (PageEntry &page : m_pages)
        results.push_back(page.result);
    // Dialogs and sheets go without a closing animation. Page items are not deleted here, as they
    // belong to the stack.
    for (ModalEntry &modal : m_modals) {
        results.push_back(modal.result);
        if (modal.item)
            modal.item->deleteLater();
    }
    // Read before the lists are emptied, so that a call with nothing open stays silent.
    const bool hadAny = !m_pages.empty() || !m_modals.empty();
    m_pages.clear();
    m_modals.clear();
    for (const auto &result : results)
        result->settle(std::nullopt);
    if (hadAny)
        emit changed();
}

// Gives the compiled view for a URL, or null when no stack or engine is there. The cache is the
// stack's own children, found by object name, so it goes away with the root.
QQmlComponent *PhoneNavigator::component(const QUrl &view)
{
    QQmlEngine *engine = qmlEngine(m_stack);
    if (!engine)
        return nullptr;
    // Kept with the stack: a view is compiled once per root.
    const QString name = QStringLiteral("phoneView:") + view.toString();
    if (auto *cached = m_stack->findChild<QQmlComponent *>(name, Qt::FindDirectChildrenOnly))
        return cached;
    // PreferSynchronous lets a local view finish loading here, and the callers rely on that: they
    // test isError and create from it straight away.
    auto *made = new QQmlComponent(engine, view, QQmlComponent::PreferSynchronous, m_stack);
    made->setObjectName(name);
    return made;
}

// A QCoro task starts running at once, so the page is placed during the call and only the answer
// is awaited. The arguments are taken by value because the frame may outlive the caller's own.
QCoro::Task<PhoneNavigator::Result> PhoneNavigator::push(QString route, QVariantMap args, Transition transition)
{
    const auto result = place(route, args, transition, Placement::Push);
    co_return co_await answerOf(result);
}

QCoro::Task<PhoneNavigator::Result> PhoneNavigator::replace(QString route, QVariantMap args, Transition transition)
{
    const auto result = place(route, args, transition, Placement::Replace);
    co_return co_await answerOf(result);
}

QCoro::Task<PhoneNavigator::Result> PhoneNavigator::resetTo(QString route, QVariantMap args, Transition transition)
{
    const auto result = place(route, args, transition, Placement::Reset);
    co_return co_await answerOf(result);
}

QCoro::Task<PhoneNavigator::Result> PhoneNavigator::showDialog(QString route, QVariantMap args,
                                                               PhoneModalOptions options)
{
    // Like the page calls, this opens first and then waits for the answer.
    const auto result = openModal(route, args, options, PhoneRoutes::Dialog);
    co_return co_await answerOf(result);
}

QCoro::Task<PhoneNavigator::Result> PhoneNavigator::showBottomSheet(QString route, QVariantMap args,
                                                                    PhoneModalOptions options)
{
    const auto result = openModal(route, args, options, PhoneRoutes::Sheet);
    co_return co_await answerOf(result);
}

// A route registered as neither answers none at once, as either would.
QCoro::Task<PhoneNavigator::Result> PhoneNavigator::showModal(QString route, QVariantMap args)
{
    const std::optional<PhoneRoutes::Entry> entry = PhoneRoutes::find(route);
    const bool sheet = entry && entry->kind == PhoneRoutes::Sheet;
    const auto result = sheet ? openModal(route, args, sheetDefaults(), PhoneRoutes::Sheet)
                              : openModal(route, args, PhoneModalOptions(), PhoneRoutes::Dialog);
    co_return co_await answerOf(result);
}

// Opens a page in one of three ways. Everything that can be refused is checked first; then the
// replaced entries leave the list, the stack is told, the new entry is added, and only at the end
// are the old openers answered.
std::shared_ptr<PendingResult> PhoneNavigator::place(const QString &route, const QVariantMap &args,
                                                     Transition transition, Placement placement)
{
    auto result = std::make_shared<PendingResult>();
    QQmlComponent *view = m_stack ? component(PhoneRoutes::pageView(route)) : nullptr;
    if (!view) {
        qWarning().noquote() << "PhoneNavigator: no root to open" << route << "on";
        result->settle(std::nullopt);
        return result;
    }
    reportErrors(*view, route);
    // Returning before any entry is touched means that a replace or reset whose view does not
    // compile leaves the current pages standing.
    if (view->isError()) {
        tellCannotOpen();
        result->settle(std::nullopt);
        return result;
    }
    // An unregistered page shows its name on the placeholder, which takes
    // nothing else (the screen's own arguments have no place on it).
    const std::optional<PhoneRoutes::Entry> entry = PhoneRoutes::find(route);
    const QVariantMap properties =
        entry && entry->kind == PhoneRoutes::Page ? args : QVariantMap{{QStringLiteral("routeName"), route}};

    // The counter tells two openings of one route apart, such as name#4 and name#5, which the
    // route observer needs.
    PageEntry page{route, route + QLatin1Char('#') + QString::number(m_nextKey++), nullptr, result};
    const QVariantMap routeProperties{{QStringLiteral("routeKey"), page.key}, {QStringLiteral("objectName"), route}};

    std::vector<std::shared_ptr<PendingResult>> removed;
    const char *method = "pushPage";
    // With no page to replace, the method stays pushPage.
    if (placement == Placement::Replace && !m_pages.empty()) {
        method = "replacePage";
        removed.push_back(m_pages.back().result);
        m_pages.pop_back();
    } else if (placement == Placement::Reset) {
        method = "replaceAllPages";
        for (PageEntry &old : m_pages)
            removed.push_back(old.result);
        m_pages.clear();
        // Counted down because closeModal erases the entry it closes; going up would skip every
        // second one.
        for (size_t i = m_modals.size(); i > 0; --i)
            closeModal(i - 1, std::nullopt);
    }

    QVariant made;
    // The method is called by name, with all arguments as QVariant, because a function declared in
    // QML without types takes and returns them that way.
    QMetaObject::invokeMethod(m_stack, method, Q_RETURN_ARG(QVariant, made),
                              Q_ARG(QVariant, QVariant::fromValue(view)), Q_ARG(QVariant, properties),
                              Q_ARG(QVariant, int(transition)), Q_ARG(QVariant, routeProperties));
    page.item = made.value<QQuickItem *>();
    m_pages.push_back(std::move(page));
    // A push makes the page count exceed each open sheet's pagesBelow, so those sheets are hidden.
    // A replace keeps the count, and with it whatever was showing.
    if (!m_modals.empty())
        restack(m_modals, m_pages.size(), currentPage());
    emit changed();
    for (const auto &old : removed)
        old->settle(std::nullopt);
    return result;
}

bool PhoneNavigator::pop(const QVariant &value) { return popWith(fromQml(value)); }

// Asks in order of height: an overlay popup, then the top dialog or sheet, then a page that
// handles back itself, then the page list. False means that nothing was left to close and the
// caller may act.
bool PhoneNavigator::back()
{
    // A menu or dialog of the overlay lies above every page and sheet.
    if (QObject *popup = OpenPopups::top(m_window)) {
        OpenPopups::dismiss(popup);
        return true;
    }
    // A page under an open dialog is not asked, so the dialog closes first.
    QQuickItem *page = modalOnTop(m_modals, m_pages.size()) ? nullptr : currentPage();
    if (page && page->property("interceptsBack").toBool()) {
        // The page only hears the request; whether it leaves is its own decision.
        QMetaObject::invokeMethod(page, "backRequested");
        return true;
    }
    return popWith(std::nullopt);
}

bool PhoneNavigator::popWith(Result value)
{
    if (modalOnTop(m_modals, m_pages.size())) {
        closeModal(m_modals.size() - 1, std::move(value));
        return true;
    }
    // The last page is never popped, and popPage depends on this check, as it reads the page
    // below.
    if (m_pages.size() <= 1)
        return false;
    popPage(std::move(value));
    return true;
}

// Needs at least two pages. The entry is moved out first, because its key and result are still
// used after it has left the list.
void PhoneNavigator::popPage(Result value)
{
    PageEntry popped = std::move(m_pages.back());
    m_pages.pop_back();
    if (m_stack)
        QMetaObject::invokeMethod(m_stack, "popPage");
    restack(m_modals, m_pages.size(), currentPage());
    emit changed();
    // The observer hears of it once the list and the stack already show the page returned to.
    appRouteObserver().didPop(popped.key, m_pages.back().key);
    popped.result->settle(std::move(value));
}

// Builds a dialog or sheet from two components, the common frame and the route's own view placed
// in the frame's holder. If either fails, nothing is listed and the opener gets none.
std::shared_ptr<PendingResult> PhoneNavigator::openModal(const QString &route, const QVariantMap &args,
                                                         const PhoneModalOptions &options, PhoneRoutes::Kind kind)
{
    auto result = std::make_shared<PendingResult>();
    const std::optional<QUrl> view = PhoneRoutes::modalView(route, kind);
    // The frame is wanted only if there is a layer to hold it and the route is registered for this
    // kind.
    QQmlComponent *frame = m_modalLayer && view ? component(kModalView) : nullptr;
    QQmlComponent *content = frame ? component(*view) : nullptr;
    if (!content) {
        if (view)
            qWarning().noquote() << "PhoneNavigator: no root to open" << route << "on";
        result->settle(std::nullopt);
        return result;
    }
    reportErrors(*frame, route);
    reportErrors(*content, route);
    if (frame->isError() || content->isError()) {
        tellCannotOpen();
        result->settle(std::nullopt);
        return result;
    }

    const QVariantMap frameProperties{{QStringLiteral("objectName"), route},
                                      {QStringLiteral("sheet"), kind == PhoneRoutes::Sheet},
                                      {QStringLiteral("barrierColor"), options.barrierColor},
                                      {QStringLiteral("barrierDismissible"), options.barrierDismissible},
                                      {QStringLiteral("barrierLabel"), options.barrierLabel}};
    auto *modal = qobject_cast<QQuickItem *>(frame->createWithInitialProperties(frameProperties, qmlContext(m_modalLayer)));
    if (!modal) {
        result->settle(std::nullopt);
        return result;
    }
    // The object parent owns the frame and the item parent draws it, so both are set; the content
    // below gets the same treatment.
    modal->setParent(m_modalLayer);
    modal->setParentItem(m_modalLayer);
    auto *holder = modal->property("contentHolder").value<QQuickItem *>();
    QObject *made = content->createWithInitialProperties(args, qmlContext(m_modalLayer));
    if (auto *item = qobject_cast<QQuickItem *>(made); item && holder) {
        item->setParent(modal);
        item->setParentItem(holder);
        modal->setProperty("content", QVariant::fromValue(item));
    } else {
        // An empty dialog would only be a barrier to tap away.
        qWarning().noquote() << "PhoneNavigator: cannot make" << route << ":" << content->errorString();
        // The content has no parent yet, so deleting the frame would not delete it.
        delete made;
        delete modal;
        tellCannotOpen();
        result->settle(std::nullopt);
        return result;
    }
    // Set before the entry is listed, because uncovered() compares it with the page count from
    // then on.
    modal->setProperty("pagesBelow", int(m_pages.size()));
    modal->forceActiveFocus();
    m_modals.push_back(ModalEntry{route, modal, result, options});
    animateModal(modal, options, true);
    emit changed();
    return result;
}

// Closes the entry at any place in the list, not just the top one. It is erased before its
// animation starts, so a frame that is still fading no longer counts as open: a second back goes
// to whatever lies below, and a tap on its barrier finds nothing.
void PhoneNavigator::closeModal(size_t index, Result value)
{
    ModalEntry closed = std::move(m_modals[index]);
    m_modals.erase(m_modals.begin() + qsizetype(index));
    if (closed.item)
        animateModal(closed.item, closed.options, false);
    restack(m_modals, m_pages.size(), currentPage());
    emit changed();
    closed.result->settle(std::move(value));
}

// Moves the frame's progress between 0 and 1. An opening starts from 0, a closing from the
// progress read here: one closed at 0.4 runs from 0.4 to 0 over the full duration. A closed frame
// is deleted when its run ends.
void PhoneNavigator::animateModal(QQuickItem *modal, const PhoneModalOptions &options, bool opening)
{
    const qreal from = modal->property("progress").toReal();
    const qreal to = opening ? 1.0 : 0.0;
    modal->setProperty("closing", !opening);
    // Without a duration the end state is set directly, and the deletion that would follow the
    // animation happens here.
    if (options.transitionDuration.count() <= 0) {
        modal->setProperty("progress", to);
        if (!opening)
            modal->deleteLater();
        return;
    }
    // The frame is the animation's parent, so deleting the frame early ends the animation with it.
    auto *animation = new QVariantAnimation(modal);
    animation->setStartValue(opening ? 0.0 : from);
    animation->setEndValue(to);
    animation->setDuration(int(options.transitionDuration.count()));
    animation->setEasingCurve(options.curve);
    QPointer<QQuickItem> guard(modal);
    // With the frame as context, the connection ends when the frame is destroyed, before the guard
    // could be null.
    connect(animation, &QVariantAnimation::valueChanged, modal,
            [guard](const QVariant &value) { guard->setProperty("progress", value); });
    if (!opening)
        connect(animation, &QVariantAnimation::finished, modal, [guard]() { guard->deleteLater(); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Looks the frame up in the list, so a tap on one that is already closing does nothing.
void PhoneNavigator::barrierTapped(QQuickItem *modal)
{
    for (size_t i = m_modals.size(); i > 0; --i) {
        if (m_modals[i - 1].item != modal)
            continue;
        // Only the top one's barrier can be reached.
        if (i == m_modals.size() && m_modals[i - 1].options.barrierDismissible)
            closeModal(i - 1, std::nullopt);
        return;
    }
}

namespace {
QCoro::Task<> callWhenSettled(std::shared_ptr<PendingResult> result, QJSValue done, QPointer<QQmlEngine> engine)
{
    const std::optional<QVariant> value = co_await answerOf(std::move(result));
    // The wait may outlast the engine, and a handler cannot run without it.
    if (!engine || !done.isCallable())
        co_return;
    // None reaches the handler as undefined, the counterpart of what fromQml does.
    const QJSValue answer = value ? engine->toScriptValue(*value) : QJSValue(QJSValue::UndefinedValue);
    // An exception in the handler comes back as an error value, so it has to be checked to be
    // noticed.
    const QJSValue outcome = done.call({answer});
    if (outcome.isError())
        qWarning().noquote() << "PhoneNavigator: an answer's handler failed:" << outcome.toString();
}
} // namespace

void PhoneNavigator::answerInQml(const QJSValue &done, std::shared_ptr<PendingResult> result)
{
    // Without a handler nobody awaits the result, and settling it later does nothing more.
    if (!done.isCallable())
        return;
    // The navigator has an engine of its own only once QML has it as a singleton; until then the
    // stack's engine serves.
    QPointer<QQmlEngine> engine = qmlEngine(&instance()) ? qmlEngine(&instance()) : nullptr;
    if (!engine && instance().m_stack)
        engine = qmlEngine(instance().m_stack);
    spawnGuarded(QStringLiteral("phone navigation answer"), callWhenSettled(std::move(result), done, engine));
}

void PhoneNavigator::open(const QString &route, const QVariantMap &args, int transition, const QJSValue &done)
{
    answerInQml(done, place(route, args, Transition(transition), Placement::Push));
}

void PhoneNavigator::openReplacing(const QString &route, const QVariantMap &args, int transition)
{
    // The result is dropped, so a QML caller does not learn how this page ends.
    place(route, args, Transition(transition), Placement::Replace);
}

void PhoneNavigator::openResetting(const QString &route, const QVariantMap &args, int transition)
{
    place(route, args, Transition(transition), Placement::Reset);
}

void PhoneNavigator::openDialog(const QString &route, const QVariantMap &args, const QVariantMap &options,
                                const QJSValue &done)
{
    answerInQml(done, openModal(route, args, PhoneModalOptions::fromMap(options, {}), PhoneRoutes::Dialog));
}

void PhoneNavigator::openSheet(const QString &route, const QVariantMap &args, const QVariantMap &options,
                               const QJSValue &done)
{
    answerInQml(done, openModal(route, args, PhoneModalOptions::fromMap(options, sheetDefaults()), PhoneRoutes::Sheet));
}

// Climbs from the item to the page route around it and gives that route's key, or an empty text
// when there is none above it.
QString PhoneNavigator::routeKeyOf(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (const auto *route = qobject_cast<const PageRoute *>(item))
            return route->property("routeKey").toString();
    }
    return {};
}

bool PhoneNavigator::holds(QQuickItem *item) const
{
    for (; item; item = item->parentItem()) {
        // Only while a root is attached does this count as held, even if the modal layer matched.
        if (item == m_stack || item == m_modalLayer)
            return m_stack;
    }
    return false;
}

bool PhoneNavigator::isInOpenModal(QQuickItem *item) const { return modalIndexOf(item) >= 0; }

bool PhoneNavigator::closeModalOf(QQuickItem *item, const QVariant &value)
{
    const qsizetype index = modalIndexOf(item);
    if (index < 0)
        return false;
    // Closes the dialog or sheet around the item even when others lie above it, which pop cannot
    // do.
    closeModal(size_t(index), fromQml(value));
    return true;
}

// Climbs from the item and compares each ancestor with the open frames, so the nearest one wins.
// Content of a frame that is fading out gives -1, as its entry is gone.
qsizetype PhoneNavigator::modalIndexOf(QQuickItem *item) const
{
    for (; item; item = item->parentItem()) {
        for (size_t i = 0; i < m_modals.size(); ++i) {
            if (m_modals[i].item == item)
                return qsizetype(i);
        }
    }
    return -1;
}

QQuickItem *PhoneNavigator::currentPage() const
{
    if (m_pages.empty() || !m_pages.back().item)
        return nullptr;
    // The listed item is the route wrapper; the page inside it is the one with interceptsBack and
    // the one to receive the keyboard.
    return m_pages.back().item->property("pageItem").value<QQuickItem *>();
}

QString PhoneNavigator::currentRoute() const { return m_pages.empty() ? QString() : m_pages.back().route; }

// Lowest page first, the current one last; dialogs and sheets are not included.
QStringList PhoneNavigator::routes() const
{
    QStringList names;
    for (const PageEntry &page : m_pages)
        names << page.route;
    return names;
}

#include "moc_phone_navigator.cpp"
