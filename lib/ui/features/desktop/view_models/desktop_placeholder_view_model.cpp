#include "ui/features/desktop/view_models/desktop_placeholder_view_model.h"

#include <QLocale>

DesktopPlaceholderViewModel::DesktopPlaceholderViewModel(QObject *parent) : QObject(parent)
{
    setToday(QDate::currentDate());
}

QString DesktopPlaceholderViewModel::appName() const { return QStringLiteral("Miqvera"); }

void DesktopPlaceholderViewModel::setToday(const QDate &today)
{
    if (today == m_today)
        return;
    m_today = today;
    // Fixed English names: the page must not change with the machine's locale.
    m_dateText = QLocale(QLocale::English, QLocale::UnitedKingdom).toString(today, QStringLiteral("dddd, d MMMM yyyy"));
    emit changed();
}
