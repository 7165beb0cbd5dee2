#pragma once

#include <QObject>
#include <QString>

// Which presentation the phone home screen uses ("immersive" unless the user
// chose another).
class HomeVariant : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString presentation READ presentation NOTIFY presentationChanged)
public:
    static HomeVariant &instance();

    // The first call of a process reads the preference; later calls do nothing.
    static void load();
    QString presentation() const { return m_presentation; }
    // The choice, read first when this run has not read it yet.
    static QString getPresentation();
    // Stores the choice, then shows it (listeners hear of a change only).
    // A store that cannot write throws PreferencesError and leaves the
    // shown value as it was.
    static void setPresentation(const QString &value);

    // Tests only: forget the value and that it was read, as in a new run.
    static void resetForTests();

signals:
    void presentationChanged();

private:
    HomeVariant() = default;
    QString m_presentation = QStringLiteral("immersive");
    bool m_loaded = false;
};
