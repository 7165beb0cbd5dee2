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

signals:
    void presentationChanged();

private:
    HomeVariant() = default;
    QString m_presentation = QStringLiteral("immersive");
    bool m_loaded = false;
};
