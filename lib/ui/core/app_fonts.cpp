#include "ui/core/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThreadPool>

#include <utility>

#include "asset_bundle/asset_bundle.h"
#include "utils/qml_singleton.h"

namespace {
Q_LOGGING_CATEGORY(lcFonts, "miqvera.fonts")
}

const QStringList &AppFonts::files()
{
    static const QStringList paths = {
        QStringLiteral("assets/fonts/Poppins-Regular.ttf"),   QStringLiteral("assets/fonts/Poppins-Medium.ttf"),
        QStringLiteral("assets/fonts/Poppins-SemiBold.ttf"),  QStringLiteral("assets/fonts/Poppins-Bold.ttf"),
        QStringLiteral("assets/fonts/ReemKufi-SemiBold.ttf"), QStringLiteral("assets/fonts/ReemKufi-Bold.ttf"),
        QStringLiteral("assets/fonts/Amiri-Regular.ttf"),     QStringLiteral("assets/fonts/Amiri-Bold.ttf"),
        QStringLiteral("assets/fonts/InstrumentSerif-Regular.ttf"),
        QStringLiteral("assets/fonts/Inter-Light.ttf"),       QStringLiteral("assets/fonts/Inter-Regular.ttf"),     QStringLiteral("assets/fonts/Inter-Medium.ttf"),
        QStringLiteral("assets/fonts/Inter-SemiBold.ttf"),    QStringLiteral("assets/fonts/Inter-Bold.ttf"),
        QStringLiteral("assets/fonts/InterNumeral-Light.ttf"), QStringLiteral("assets/fonts/InterNumeral-Regular.ttf"),
        QStringLiteral("assets/fonts/InterNumeral-Medium.ttf"), QStringLiteral("assets/fonts/InterNumeral-SemiBold.ttf"),
        QStringLiteral("assets/fonts/PoppinsNumeral-Regular.ttf"), QStringLiteral("assets/fonts/PoppinsNumeral-Medium.ttf"),
        QStringLiteral("assets/fonts/PoppinsNumeral-SemiBold.ttf"), QStringLiteral("assets/fonts/PoppinsNumeral-Bold.ttf"),
        QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf"),
        QStringLiteral("assets/fonts/AmiriQuran-Regular.ttf"),
        QStringLiteral("assets/fonts/MaterialIconsOutlined-Regular.ttf"),
        QStringLiteral("assets/fonts/MaterialIconsRound-Regular.ttf"),
    };
    return paths;
}

namespace {

// Registering a file twice would list its faces twice: the first load, here
// or aside, claims them all (on the thread that starts the application).
bool claimFonts()
{
    static bool claimed = false;
    return !std::exchange(claimed, true);
}

// The iOS widget samples name the faces of the phone's own widgets; these
// are the shipped faces closest to them (tabular digits where the widget
// sets them, since the text engine cannot switch them per text).
void substituteWidgetFaces()
{
    QFont::insertSubstitution(QStringLiteral("WidgetPoppins"), AppFonts::poppinsNumeral());
    QFont::insertSubstitution(QStringLiteral("WidgetReemKufi"), AppFonts::reemKufi());
    QFont::insertSubstitution(QStringLiteral("WidgetAmiri"), AppFonts::amiri());
    QFont::insertSubstitution(QStringLiteral(".SF Pro Text"), AppFonts::interNumeral());
}

// The shipped files as paths on disk; an empty path for one that is missing.
QStringList shippedFiles(const AssetBundle &assets)
{
    QStringList files;
    for (const QString &path : AppFonts::files())
        files << assets.filePath(path);
    return files;
}

// The font database may be written from any thread.
QStringList registerFiles(const QStringList &files)
{
    QStringList families;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int id = files[i].isEmpty() ? -1 : QFontDatabase::addApplicationFont(files[i]);
        if (id < 0) {
            qCWarning(lcFonts) << "font not loaded:" << AppFonts::files().value(i);
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}

// The part of the text engine's first lookups that every thread shares: the
// font database's listing, made again once fonts are added, and the fallback
// faces of the application's default font, which the first layout of any
// text asks for. The typefaces each thread sets up for itself stay that
// thread's, so only these are worth doing ahead.
void prepareSharedLookups()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || QCoreApplication::closingDown())
        return;
    QFontDatabase::families();
    QFontInfo(QGuiApplication::font()).weight();
}

} // namespace

QStringList AppFonts::loadBundled(const AssetBundle &assets)
{
    if (!claimFonts())
        return {};
    substituteWidgetFaces();
    return registerFiles(shippedFiles(assets));
}

std::future<QStringList> AppFonts::loadBundledAside(const AssetBundle &assets)
{
    if (!claimFonts())
        return std::async(std::launch::deferred, [] { return QStringList(); });
    substituteWidgetFaces();
    return std::async(std::launch::async, [files = shippedFiles(assets)] {
        QStringList families = registerFiles(files);
        // On the shared pool, which the application waits for as it ends:
        // the registration's result need not wait for it.
        QThreadPool::globalInstance()->start(prepareSharedLookups);
        return families;
    });
}

void AppFonts::finishAside() { QThreadPool::globalInstance()->waitForDone(); }

QString AppFonts::iconFamily(const QString &requested)
{
    if (requested.isEmpty() || requested == QLatin1String("MaterialIcons"))
        return icons();
    return requested;
}

AppFonts::Icon AppFonts::icon(const QString &name)
{
    // The icon names of the phone screens carry their style as a suffix; the
    // fonts know each icon by its plain name.
    static const QLatin1String outlined("_outlined");
    static const QLatin1String rounded("_rounded");
    if (name.endsWith(outlined))
        return {iconsOutlined(), name.chopped(outlined.size())};
    if (name.endsWith(rounded))
        return {iconsRound(), name.chopped(rounded.size())};
    return {icons(), name};
}

QString AppFonts::iconFamilyOf(const QString &name) { return icon(name).family; }

QString AppFonts::iconLigature(const QString &name) { return icon(name).ligature; }

AppFonts *AppFonts::create(QQmlEngine *, QJSEngine *)
{
    static AppFonts fonts;
    return exposeToQml(fonts);
}

#include "moc_app_fonts.cpp"
