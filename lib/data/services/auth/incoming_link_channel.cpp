/*
 * Receives a second start's command line over the method channel, splits it as Windows would and
 * hands each argument after the program name to the link handler. The splitter and the quoter are
 * a pair: what one quotes, the other must read back unchanged, so a change to the backslash rules
 * has to be made in both. Without a handler of its own, the channel gives links to the backend
 * client as guarded background tasks.
 */
#include "data/services/auth/incoming_link_channel.h"

#include <string>

#include "backend/backend_client.h"
#include "engine/method_channel.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

QStringList splitWindowsCommandLine(const QString &commandLine)
{
    QStringList arguments;
    qsizetype i = 0;
    const qsizetype n = commandLine.size();
    // The program: up to the closing quote, or to the first blank.
    QString program;
    if (i < n && commandLine.at(i) == QLatin1Char('"')) {
        ++i;
        while (i < n && commandLine.at(i) != QLatin1Char('"'))
            program += commandLine.at(i++);
        if (i < n)
            ++i;
    } else {
        while (i < n && !isBlank(commandLine.at(i)))
            program += commandLine.at(i++);
    }
    arguments << program;

    while (true) {
        while (i < n && isBlank(commandLine.at(i)))
            ++i;
        if (i >= n)
            break;
        QString argument;
        bool quoted = false;
        // A blank ends the argument only outside quotes, and an unclosed quote runs to the end of
        // the text. A bare "" still yields an empty argument.
        while (i < n && (quoted || !isBlank(commandLine.at(i)))) {
            const QChar c = commandLine.at(i);
            if (c == QLatin1Char('\\')) {
                qsizetype slashes = 0;
                while (i < n && commandLine.at(i) == QLatin1Char('\\')) {
                    ++slashes;
                    ++i;
                }
                // Backslashes are counted first because their meaning depends on what follows.
                // Three before a quote give one backslash and a literal quote; two give one
                // backslash and leave the quote for the next pass, which toggles quoting.
                if (i < n && commandLine.at(i) == QLatin1Char('"')) {
                    argument += QString(slashes / 2, QLatin1Char('\\'));
                    if (slashes % 2 == 1) {
                        argument += QLatin1Char('"');
                        ++i;
                    }
                } else {
                    argument += QString(slashes, QLatin1Char('\\'));
                }
            } else if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < n && commandLine.at(i + 1) == QLatin1Char('"')) {
                    argument += QLatin1Char('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        arguments << argument;
    }
    return arguments;
}

QString quoteWindowsArgument(const QString &argument)
{
    QString quoted(QLatin1Char('"'));
    // Backslashes are held back until the next character shows whether they must be doubled. For
    // one backslash and a quote, three backslashes and the quote are written, which the splitter
    // reads back as the original two characters.
    qsizetype slashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++slashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Backslashes before a quote are doubled, and the quote escaped.
            quoted += QString(slashes * 2 + 1, QLatin1Char('\\'));
            quoted += c;
        } else {
            quoted += QString(slashes, QLatin1Char('\\'));
            quoted += c;
        }
        slashes = 0;
    }
    // Backslashes before the closing quote are doubled too.
    quoted += QString(slashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

IncomingLinkChannel::IncomingLinkChannel(engine::BinaryMessenger &messenger, LinkHandler onLink)
    : m_channel(std::make_unique<engine::MethodChannel>(messenger, kChannel)), m_onLink(std::move(onLink))
{
    if (!m_onLink) {
        m_onLink = [](const QString &link) {
            // The link goes in as a by-value parameter, which the coroutine keeps in its own
            // frame; a capture would die with the temporary lambda while the task is still
            // suspended.
            spawnGuarded(QStringLiteral("incoming link failed"), [](QString text) -> QCoro::Task<> {
                QCoro::Task<bool> handling = BackendClient::instance().handleIncomingLink(std::move(text));
                co_await handling;
            }(link));
        };
    }
    m_channel->setMethodCallHandler([this](const engine::MethodCall &call, engine::MethodResult result) {
        if (call.method != kForwardedCommandLine) {
            result.notImplemented();
            return;
        }
        const auto *text = call.arguments.getIf<std::string>();
        // One UTF-16 unit takes at most three UTF-8 bytes, so anything over 98301 bytes must
        // exceed the limit and is refused before it is converted. The exact length is checked
        // after conversion.
        if (!text || text->size() > size_t(kMaxCommandLine) * 3) {
            result.error("bad_args", "a command line text is expected");
            return;
        }
        const QString commandLine = QString::fromStdString(*text);
        if (commandLine.size() > kMaxCommandLine) {
            result.error("bad_args", "the command line is too long");
            return;
        }
        const QStringList arguments = splitWindowsCommandLine(commandLine);
        // The reply goes out before any link is handled, so a failing handler cannot change what
        // the sender is told.
        result.success();
        // Never the text itself: a link may carry a sign-in code.
        debugPrint(QStringLiteral("📎 A second start handed over its command line"));
        // Index 0 is the program name. Each argument gets its own guard, keeping one link's
        // failure apart from the next.
        for (qsizetype i = 1; i < arguments.size(); ++i)
            runGuarded(QStringLiteral("incoming link failed"), [&]() { m_onLink(arguments.at(i)); });
    });
}

// The handler captures this, so it is removed before the members it uses are destroyed.
IncomingLinkChannel::~IncomingLinkChannel() { m_channel->setMethodCallHandler({}); }
