#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

class QQuickItem;

// Receives the answer of one confirmation (a QML signal) for the awaiting call.
class AppDialogAnswer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void finish(bool confirmed) { emit answered(confirmed); }
signals:
    void answered(bool confirmed);
};

// Receives the value a page closes its dialog with.
class AppDialogResult : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    // The first of the two counts; the dialog's closing after a chosen value
    // changes nothing.
    void finish(const QVariant &value);
    void dismiss();
signals:
    void done(const QVariant &value, bool chosen);

private:
    bool m_done = false;
};

// The kit's dialogs, opened from C++ over the window of a context item.
class AppDialog {
public:
    // Asks the user to confirm: true for the confirm button, false for the
    // cancel button and for any other way of closing (a tap outside, Escape,
    // the window going away). A destructive confirmation draws its confirm
    // button in the quieter secondary variant.
    static QCoro::Task<bool> confirm(QQuickItem *context, QString title, QString message, QString confirmLabel,
                                     QString cancelLabel = QStringLiteral("Cancel"), bool destructive = false);

    // Shows a page as a modal dialog of `size`, its content clipped to rounded
    // corners, over the window of the context item, and waits for it to
    // close. A side of 0 takes the page's implicit size; neither side grows
    // past the window.
    //
    // `qmlPage` is a type name of the Miqvera module ("CitySelectionScreen")
    // or the URL of a .qml file. The page is created with `properties` as its
    // initial properties (required properties included) and fills the box.
    //
    // To close the dialog with a value, the page declares on its root item
    //     signal closeDialog(var result)
    // and emits it; the task then gives that value (a JavaScript value comes
    // back as its plain QVariant). A click outside the box, Escape, a page
    // that cannot be created and the window going away give std::nullopt.
    // The keyboard focus then returns to the item that held it before.
    static QCoro::Task<std::optional<QVariant>> show(QQuickItem *context, QString qmlPage, QSize size,
                                                     QVariantMap properties = {});
};
