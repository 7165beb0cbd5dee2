#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/prctl.h>

// A message bus of the test's own, so nothing reaches the user's desktop (and
// no secret service is on it). Its configuration names no service folders:
// the session configuration would start services on demand, so a call to the
// secret service would bring up the machine's keyring daemon (which then
// outlives the test, and under load kept the caller waiting for minutes).
class PrivateBus {
public:
    enum Use { OwnConnectionsOnly, AsThisProcessSessionBus };

    // AsThisProcessSessionBus makes it the session bus of this process, for
    // code that connects to the session bus itself. That bus stays up until
    // the process ends: GLib's connection to the session bus, once made, ends
    // the whole process when the bus goes away, so a later test would die.
    explicit PrivateBus(Use use = OwnConnectionsOnly)
    {
        if (use == OwnConnectionsOnly) {
            m_daemon = std::make_shared<Daemon>();
            return;
        }
        static const auto *processBus = new std::shared_ptr<Daemon>(std::make_shared<Daemon>());
        m_daemon = *processBus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_daemon->address.toUtf8());
    }
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
    }

    const QString &address() const { return m_daemon->address; }
    // A connection of this process to the bus under its own name.
    QDBusConnection connect(const QString &name)
    {
        m_connections << name;
        return QDBusConnection::connectToBus(m_daemon->address, name);
    }

private:
    struct Daemon {
        Daemon()
        {
            QFile config(folder.filePath(QStringLiteral("bus.conf")));
            if (!folder.isValid() || !config.open(QIODevice::WriteOnly))
                return;
            config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
            config.close();
            // The daemon ends with the test process, however that ends.
            process.setChildProcessModifier([]() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
            process.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                          QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
            if (process.waitForStarted() && process.waitForReadyRead())
                address = QString::fromUtf8(process.readLine()).trimmed();
            // Read once as the daemon starts; the process's own bus is never
            // destroyed, and its folder is not left behind either.
            folder.remove();
        }
        ~Daemon()
        {
            process.terminate();
            process.waitForFinished();
        }
        QTemporaryDir folder;
        QProcess process;
        QString address;
    };

    std::shared_ptr<Daemon> m_daemon;
    QStringList m_connections;
};
