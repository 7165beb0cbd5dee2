#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Whether the status bar draws its icons dark (on a light page) or light
// (on a dark one).
enum class StatusBarIcons { Dark, Light };

// The system's chrome around a phone page: each page says how the status bar
// should draw its icons over it.
class SystemChrome {
public:
    virtual ~SystemChrome() = default;
    virtual void setStatusBarIcons(const QString &page, StatusBarIcons icons) = 0;
};

// A window on this machine has no status bar: each page's choice is recorded,
// the latest one winning, so it can be checked against the page's colours.
class RecordedSystemChrome : public SystemChrome {
public:
    void setStatusBarIcons(const QString &page, StatusBarIcons icons) override { m_icons.insert(page, icons); }
    // Nothing recorded for a page reads as absent.
    std::optional<StatusBarIcons> iconsOf(const QString &page) const
    {
        const auto found = m_icons.constFind(page);
        return found == m_icons.constEnd() ? std::nullopt : std::optional<StatusBarIcons>(*found);
    }

private:
    QHash<QString, StatusBarIcons> m_icons;
};
