#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace engine {
class BinaryMessenger;
class MethodChannel;
} // namespace engine

// The arguments of a command line as a Windows program reads its own (the
// C run-time's rules): blanks separate; quotes group; 2n backslashes before
// a quote give n and the quote groups, 2n+1 give n and a literal quote; other
// backslashes stay; "" inside quotes is one literal quote. The program name
// (the first argument) ends at its closing quote or first blank and takes no
// escapes.
QStringList splitWindowsCommandLine(const QString &commandLine);
// One argument quoted so that splitWindowsCommandLine gives it back.
QString quoteWindowsArgument(const QString &argument);

// The application's end of the app-links channel: the running instance's
// host hands over a second start's command line as the method
// "forwardedCommandLine" with the text; every argument after the program
// goes to onLink (the sign-in return, among others). Text from another
// process is untrusted: bounded, and only ever passed on as a string.
class IncomingLinkChannel {
public:
    static constexpr const char *kChannel = "com.yarrowbyte.miqvera/app_links";
    static constexpr const char *kForwardedCommandLine = "forwardedCommandLine";
    // Windows' own limit of a command line.
    static constexpr qsizetype kMaxCommandLine = 32767;

    using LinkHandler = std::function<void(const QString &link)>;
    // The default handler gives each link to the process's backend client.
    IncomingLinkChannel(engine::BinaryMessenger &messenger, LinkHandler onLink = {});
    ~IncomingLinkChannel();
    IncomingLinkChannel(const IncomingLinkChannel &) = delete;
    IncomingLinkChannel &operator=(const IncomingLinkChannel &) = delete;

private:
    std::unique_ptr<engine::MethodChannel> m_channel;
    LinkHandler m_onLink;
};
