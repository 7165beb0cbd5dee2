/*
 * Opens the bottom sheets of the ayah tools and turns their loosely typed answers into typed
 * results. Each show function packs its arguments into a map and awaits the navigator. The tafsir
 * sheet's answer is dropped; the others are checked, and a closed sheet or an unexpected answer
 * becomes nullopt. The menu answers with an action's name, which one table maps in both
 * directions, and the note editor with a map that QuranNoteEdit reads.
 */
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"

#include <array>

#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_tafsir_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"
#include "utils/service_locator.h"

namespace {

// Searched in both directions, so each name has to be unique, and the menu's answer has to equal
// one of them exactly, case included.
constexpr std::array<std::pair<QuranAyahToolAction, const char *>, 5> kAyahToolNames{{
    {QuranAyahToolAction::tafsir, "tafsir"},
    {QuranAyahToolAction::note, "note"},
    {QuranAyahToolAction::copy, "copy"},
    {QuranAyahToolAction::share, "share"},
    {QuranAyahToolAction::bookmark, "bookmark"},
}};

void lightImpactIfAny()
{
    if (sl.isRegistered<Haptics>())
        sl.get<Haptics>()->lightImpact();
}

} // namespace

QString quranAyahToolActionName(QuranAyahToolAction action)
{
    for (const auto &[value, name] : kAyahToolNames) {
        if (value == action)
            return QString::fromLatin1(name);
    }
    // Reached only by a value without a row in the table; toString then ends right after its dot.
    return QString();
}

QString toString(QuranAyahToolAction action)
{
    return QStringLiteral("QuranAyahToolAction.") + quranAyahToolActionName(action);
}

std::optional<QuranAyahToolAction> quranAyahToolActionNamed(const QString &name)
{
    for (const auto &[value, known] : kAyahToolNames) {
        if (name == QLatin1String(known))
            return value;
    }
    return std::nullopt;
}

// The flag marks a deletion, not the empty text beside it.
const QuranNoteEdit QuranNoteEdit::kDelete{true, QString()};

// Blank text gives nullopt, which is neither a save nor a deletion; "  a b " is kept as "a b".
std::optional<QuranNoteEdit> QuranNoteEdit::save(const QString &fieldText)
{
    const QString trimmed = fieldText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return QuranNoteEdit{false, trimmed};
}

QVariantMap QuranNoteEdit::toVariant() const
{
    return {{QStringLiteral("delete"), isDelete}, {QStringLiteral("text"), text.value_or(QString())}};
}

std::optional<QuranNoteEdit> QuranNoteEdit::fromVariant(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = answer.toMap();
    const QVariant remove = map.value(QStringLiteral("delete"));
    // The flag counts only as a real bool, so the text "true" is not taken for a deletion. When it
    // is set, any text in the map is ignored.
    if (remove.typeId() == QMetaType::Bool && remove.toBool())
        return kDelete;
    const QVariant text = map.value(QStringLiteral("text"));
    if (text.typeId() != QMetaType::QString)
        return std::nullopt;
    // Going through save trims the text here too and turns a blank answer into nullopt.
    return save(text.toString());
}

QCoro::Task<std::optional<qint64>> showQuranTafsirSourcePicker(PhoneNavigator &navigator, QVariantMap args)
{
    const QString route = QStringLiteral("QuranTafsirSourcePicker");
    QCoro::Task<PhoneNavigator::Result> showing = navigator.showBottomSheet(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    // Stays false when the sheet closes without an answer, so the 0 that fills in below is not
    // returned as an id.
    bool ok = false;
    const qint64 id = answer ? answer->toLongLong(&ok) : 0;
    co_return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<std::optional<QuranAyahToolAction>> showQuranAyahToolsMenu(PhoneNavigator &navigator, bool bookmarked,
                                                                       bool hasNote)
{
    QVariantMap args{{QStringLiteral("bookmarked"), bookmarked}, {QStringLiteral("hasNote"), hasNote}};
    const QString route = QStringLiteral("QuranAyahToolsMenu");
    QCoro::Task<PhoneNavigator::Result> showing = navigator.showBottomSheet(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    // A text that names no action ends as nullopt, just like a closed menu.
    const std::optional<QuranAyahToolAction> action = quranAyahToolActionNamed(answer->toString());
    co_return action;
}

QCoro::Task<> showQuranTafsirSheet(PhoneNavigator &navigator, QuranNoteLookup noteOf,
                                   std::shared_ptr<QuranTafsirService> tafsir, QuranVerse ayah,
                                   QList<QuranVerse> ayahs)
{
    // There would be no ayah to show.
    if (ayahs.isEmpty())
        co_return;
    // Comes after the empty check, so a call that opens nothing gives no haptic tap either.
    lightImpactIfAny();
    TafsirSheetRequest request;
    request.kind = TafsirSheetRequest::Kind::AyahTools;
    request.verses = std::move(ayahs);
    request.verseKey = ayah.verseKey;
    // Without a service the sources come from a default QuranSources. The list needs at least one
    // entry, as first() is called on it next.
    request.sources = tafsir ? tafsir->sources() : QuranTafsirSource::all(QuranSources{});
    // Never remembered: every opening starts from the first source.
    request.sourceId = request.sources.first().id;
    // The captured pointer shares ownership of the service, so the sheet can still fetch after the
    // caller has let go of its own reference.
    request.fetch = [tafsir](QString verseKey, QuranTafsirSource source) {
        return fetchFromTafsirService(tafsir, std::move(verseKey), std::move(source));
    };
    request.noteOf = std::move(noteOf);
    // The phone's one navigator lives as long as the process.
    PhoneNavigator *picker = &navigator;
    request.pickSource = [picker](QVariantMap args) { return showQuranTafsirSourcePicker(*picker, std::move(args)); };

    QVariantMap args{{QStringLiteral("request"), QVariant::fromValue(request)}};
    const QString route = QStringLiteral("QuranAyahTafsirSheet");
    QCoro::Task<PhoneNavigator::Result> showing = navigator.showBottomSheet(route, args);
    co_await std::move(showing);
}

QCoro::Task<std::optional<QuranNoteEdit>> showQuranNoteEditor(PhoneNavigator &navigator,
                                                              std::optional<QString> existingNote, QString verseKey)
{
    lightImpactIfAny();
    // A missing note and an empty one look the same to the editor, as both arrive as empty text.
    QVariantMap args{{QStringLiteral("existingNote"), existingNote.value_or(QString())},
                     {QStringLiteral("verseKey"), verseKey}};
    const QString route = QStringLiteral("QuranNoteEditor");
    QCoro::Task<PhoneNavigator::Result> showing = navigator.showBottomSheet(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    // Nullopt covers both a closed editor and an answer with neither a deletion nor usable text,
    // so the caller cannot tell these apart.
    const std::optional<QuranNoteEdit> edit = answer ? QuranNoteEdit::fromVariant(*answer) : std::nullopt;
    co_return edit;
}

// These names have to stay equal to the route strings in the show functions above.
MIQVERA_PHONE_ROUTE(Sheet, "QuranAyahToolsMenu", "qrc:/Miqvera/ui/features/quran_ayah_tools/views/QuranAyahToolsMenu.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranAyahTafsirSheet",
                    "qrc:/Miqvera/ui/features/quran_ayah_tools/views/QuranAyahTafsirSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranTafsirSourcePicker",
                    "qrc:/Miqvera/ui/features/quran_ayah_tools/views/QuranTafsirSourcePicker.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranNoteEditor", "qrc:/Miqvera/ui/features/quran_ayah_tools/views/QuranNoteEditor.qml")
