#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class Haptics;
class QQuickItem;

// What a reader asks of the screen around it: its sheets and dialogs, the
// snack bar, the share sheet and the haptics. The phone's in the
// application, a recording one in tests.
class ReaderHost {
public:
    virtual ~ReaderHost() = default;
    // The screen that shares are anchored at and that back leaves.
    virtual void setScreen(QQuickItem *) {}
    // Opens the named sheet or dialog over the reader with these properties.
    virtual void openModal(const QString &route, const QVariantMap &args) = 0;
    // Closes the sheet or dialog that holds item, when it is still open.
    virtual void closeModal(QObject *item) = 0;
    virtual void showSnack(const QString &text) = 0;
    virtual void share(const QString &text) = 0;
    virtual void lightTick() = 0;
    virtual void back() = 0;
};

// Over the phone navigator, the snack bar and the share sheet, anchored at
// the screen the reader's view names.
class PhoneReaderHost : public ReaderHost {
public:
    explicit PhoneReaderHost(std::shared_ptr<Haptics> haptics);

    void setScreen(QQuickItem *screen) override;

    void openModal(const QString &route, const QVariantMap &args) override;
    void closeModal(QObject *item) override;
    void showSnack(const QString &text) override;
    void share(const QString &text) override;
    void lightTick() override;
    void back() override;

private:
    std::shared_ptr<Haptics> m_haptics;
    QPointer<QQuickItem> m_screen;
};
