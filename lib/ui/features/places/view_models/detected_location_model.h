/*
 * Gives a QML dialog the detected city and country, and both joined into one text that is built
 * anew on each read.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of the dialog that offers a detected place.
class DetectedLocationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY changed)
    Q_PROPERTY(QString place READ place NOTIFY changed)

public:
    using QObject::QObject;

    QString city() const { return m_city; }
    void setCity(const QString &city);
    QString country() const { return m_country; }
    void setCountry(const QString &country);
    // "Colombo District, Sri Lanka"
    QString place() const { return m_city + QStringLiteral(", ") + m_country; }

signals:
    // Shared by the three properties, so the joined place is read again when either part changes.
    void changed();

private:
    QString m_city;
    QString m_country;
};
