#pragma once

// The four reminder switches that gate the desktop reminders; each is on
// when its preference is absent.
struct DesktopReminderSettings {
    bool sunnah = true;   // notif_sunnah_reminder_enabled
    bool qadha30 = true;  // notif_qadha_30m_enabled
    bool qadha10 = true;  // notif_qadha_10m_enabled
    bool midnight = true; // notif_midnight_warning_enabled
};
