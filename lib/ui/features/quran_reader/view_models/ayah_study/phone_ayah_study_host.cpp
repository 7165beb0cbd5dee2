/*
 * Carries out word study's and the ayah actions' requests with the phone's bottom sheets,
 * clipboard, share sheet and snack bar. Each sheet method packs its argument into a map under the
 * key its QML page reads, awaits the navigator's answer through one shared helper, and turns that
 * loosely typed answer into an optional of the type the caller wants. A dismissed sheet and an
 * answer of the wrong type both come back as none. The class keeps no state of its own.
 */
#include "ui/features/quran_reader/view_models/ayah_study/phone_ayah_study_host.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <stdexcept>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_sheet.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_note_sheet.h"
#include "ui/features/quran_reader/view_models/ayah_study/word_study_model.h"

using namespace std::chrono_literals;

namespace ayah_study_host_detail {

// Each sheet's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<PhoneNavigator::Result> sheet(QString route, QVariantMap args)
{
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showBottomSheet(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return answer;
}

// The type must be exactly QString. Calling toString() alone would turn a number such as 3 into
// the key "3" and pass it on as a choice.
std::optional<QString> chosenText(const PhoneNavigator::Result &answer)
{
    if (!answer || answer->typeId() != QMetaType::QString)
        return std::nullopt;
    return answer->toString();
}

} // namespace ayah_study_host_detail

AyahStudyLook PhoneAyahStudyHost::look() const
{
    RootProviders *providers = RootProviders::current();
    // With no root running there is no theme to ask, so the sheet gets the light look and an
    // invalid colour.
    if (!providers)
        return {false, QColor()};
    const ThemeProvider *theme = providers->themeProvider();
    return {theme->isDarkMode(), theme->colors().primary};
}

QCoro::Task<std::optional<int>> PhoneAyahStudyHost::showWordSheet(WordStudyModel *study)
{
    QCoro::Task<PhoneNavigator::Result> showing = ayah_study_host_detail::sheet(
        QStringLiteral("QuranWordStudySheet"), {{QStringLiteral("study"), QVariant::fromValue<QObject *>(study)}});
    const PhoneNavigator::Result answer = co_await std::move(showing);
    // Starts false so that a dismissed sheet, which skips toInt, gives none. The flag decides and
    // not the number, as row 0 is a real answer; the -1 does not leave this method.
    bool ok = false;
    const int row = answer ? answer->toInt(&ok) : -1;
    co_return ok ? std::optional<int>(row) : std::nullopt;
}

QCoro::Task<> PhoneAyahStudyHost::showWordDetail(WordDetailCard *card)
{
    // The card travels as a plain QObject pointer, so whoever made it must keep it alive until
    // this task ends.
    QCoro::Task<PhoneNavigator::Result> showing = ayah_study_host_detail::sheet(
        QStringLiteral("QuranWordDetailSheet"), {{QStringLiteral("card"), QVariant::fromValue<QObject *>(card)}});
    co_await std::move(showing);
}

QCoro::Task<std::optional<QString>> PhoneAyahStudyHost::chooseAyahAction(QVariantList rows)
{
    QCoro::Task<PhoneNavigator::Result> showing =
        ayah_study_host_detail::sheet(QStringLiteral("QuranAyahActionsSheet"), {{QStringLiteral("rows"), rows}});
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return ayah_study_host_detail::chosenText(answer);
}

QCoro::Task<std::optional<QString>> PhoneAyahStudyHost::chooseCollection(QVariantList rows)
{
    QCoro::Task<PhoneNavigator::Result> showing = ayah_study_host_detail::sheet(
        QStringLiteral("QuranSaveToCollectionSheet"), {{QStringLiteral("rows"), rows}});
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return ayah_study_host_detail::chosenText(answer);
}

QCoro::Task<> PhoneAyahStudyHost::showNoteSheet(AyahNoteSheet *sheet)
{
    QCoro::Task<PhoneNavigator::Result> showing = ayah_study_host_detail::sheet(
        QStringLiteral("QuranNoteSheet"), {{QStringLiteral("sheet"), QVariant::fromValue<QObject *>(sheet)}});
    co_await std::move(showing);
}

QCoro::Task<> PhoneAyahStudyHost::copyText(QString text)
{
    // As this is a coroutine, the exception below reaches the caller when the task is awaited, not
    // at the call itself.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw std::runtime_error("no clipboard");
    clipboard->setText(text);
    // Nothing is awaited here; this statement is what makes the body a coroutine and so gives the
    // caller a task to await.
    co_return;
}

QCoro::Task<> PhoneAyahStudyHost::shareText(QString text, QString subject)
{
    ShareSheet::platform().shareTextWithSubject(text, subject);
    co_return;
}

void PhoneAyahStudyHost::showSnack(QString text, std::optional<QColor> background)
{
    // Without a background of its own the bar is an opaque dark grey, 50 in each channel.
    SnackBarService::instance().show(text, background.value_or(QColor(0x32, 0x32, 0x32)), 2s);
}

// The names here must match the route strings passed to sheet() above letter for letter; a sheet
// renamed in one place has to be renamed in the other.
MIQVERA_PHONE_ROUTE(Sheet, "QuranWordStudySheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/ayah_study/QuranWordStudySheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranWordDetailSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/ayah_study/QuranWordDetailSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranAyahActionsSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/ayah_study/QuranAyahActionsSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranSaveToCollectionSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/ayah_study/QuranSaveToCollectionSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranNoteSheet",
                    "qrc:/Miqvera/ui/features/quran_reader/views/ayah_study/QuranNoteSheet.qml")
