#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

#include <QCoroTask>

#include "utils/clock.h"

class Haptics;
class TasbihRepository;

// What the add and edit dialogs of items and categories share: the saving
// flag and the save frame. A valid save writes, then, while the dialog is
// still shown, closes it saved and ticks; a failed write shows the error in
// the snack bar and leaves the dialog open with what was typed.
class TasbihForm : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString mainLabel READ mainLabel CONSTANT)
    // The dialog showing this form, set by the dialog itself.
    Q_PROPERTY(QQuickItem *dialog READ dialog WRITE setDialog NOTIFY dialogChanged)

public:
    // Whether the dialog is still shown, and closing it as saved. By default
    // the phone navigator's modal that holds the dialog item.
    struct Presence {
        std::function<bool()> shown;
        std::function<void()> close;
    };

    bool isEdit() const { return m_isEdit; }
    bool saving() const { return m_saving; }
    virtual QString title() const = 0;
    virtual QString mainLabel() const = 0;
    // The dialog route that shows this form.
    virtual QString route() const = 0;
    QQuickItem *dialog() const { return m_dialog; }
    void setDialog(QQuickItem *dialog);
    void setPresence(Presence presence) { m_presence = std::move(presence); }

    // The main button.
    Q_INVOKABLE void save();
    // True when the record was written.
    QCoro::Task<bool> saveNow();

    // The first id from the clock's milliseconds on that no stored record
    // holds: two records made in one millisecond must not share an id, or
    // deleting one would delete both.
    static QString freshId(qint64 nowMs, const QStringList &taken);

signals:
    void changed();
    void dialogChanged();

protected:
    TasbihForm(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics, const Clock &clock,
               bool isEdit, QObject *parent);

    // Sets each field's message; true when every field passes.
    virtual bool validate() = 0;
    // Builds the record from the fields now and writes it. The task must not
    // touch the form: the dialog may close while it runs.
    virtual QCoro::Task<> write() = 0;
    // "Error adding tasbih: " and the like.
    virtual QString errorPrefix() const = 0;

    // Compares, assigns and notifies.
    void assign(QString &field, const QString &value);

    const std::shared_ptr<TasbihRepository> m_repository;
    const Clock &m_clock;

private:
    void setSaving(bool saving);

    std::shared_ptr<Haptics> m_haptics;
    const bool m_isEdit;
    bool m_saving = false;
    QPointer<QQuickItem> m_dialog;
    Presence m_presence;
};
