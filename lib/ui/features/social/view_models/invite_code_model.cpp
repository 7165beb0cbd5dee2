/*
 * Gets an invite code from the subclass's makeCode and hands it out, as a whole message through
 * the share service or alone through the clipboard. generate starts the generateNow coroutine,
 * which stores the code and emits changed; share and copyCode do nothing while no code is stored.
 */
#include "ui/features/social/view_models/invite_code_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>

#include <optional>

#include "data/services/sharing/image_share_service.h"
#include "ui/core/user_action.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/guarded.h"

InviteCodeModel::InviteCodeModel(QString logName, QObject *parent) : QObject(parent), m_logName(std::move(logName)) {}

QString InviteCodeModel::composeShareText(const QString &headline, const QString &link, const QString &place,
                                          const QString &code)
{
    // The empty entries become blank lines once the list is joined.
    return QStringList{
        headline,
        QString(),
        QStringLiteral("Tap to accept: ") + link,
        QString(),
        QStringLiteral("Don't have the app yet? That link will get you there. Already installed? Open it, go to ") +
            place + QStringLiteral(", and enter this code:"),
        QString(),
        code,
        QString(),
        QStringLiteral("This code expires in 7 days."),
    }
        .join(QLatin1Char('\n'));
}

void InviteCodeModel::generate() { user_action::spawn(m_logName + QStringLiteral(" invite"), generateNow()); }

QCoro::Task<> InviteCodeModel::generateNow()
{
    if (m_busy)
        co_return;
    QPointer<InviteCodeModel> alive(this);
    m_busy = true;
    emit changed();
    // Stays unset when makeCode throws, so a failed attempt leaves an earlier code in place.
    std::optional<QString> code;
    try {
        QCoro::Task<QString> making = makeCode();
        code = co_await std::move(making);
    } catch (...) {
        // The failure may arrive after the model is gone, and then no notice is shown.
        if (alive)
            SocialSnacks::show(SocialSnacks::kSomethingWrong);
    }
    if (!alive)
        co_return;
    if (code)
        m_code = *code;
    // Cleared after the code is stored, so one changed announces both.
    m_busy = false;
    emit changed();
}

void InviteCodeModel::share(QQuickItem *origin)
{
    if (!m_code.isEmpty())
        ImageShareService::shareAsText(origin, shareTextFor(m_code));
}

void InviteCodeModel::copyCode()
{
    if (m_code.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_code);
    SocialSnacks::show(QStringLiteral("Code copied"));
}

#include "moc_invite_code_model.cpp"
