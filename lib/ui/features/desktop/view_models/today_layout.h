#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the Today page fits the space it is given (width W, height H).
struct TodayPageLayout {
    Q_GADGET
    QML_VALUE_TYPE(todayPageLayout)
    Q_PROPERTY(double contentHeight MEMBER contentHeight CONSTANT)
    Q_PROPERTY(bool scrolls MEMBER scrolls CONSTANT)
    Q_PROPERTY(double sideInset MEMBER sideInset CONSTANT)
    Q_PROPERTY(double topInset MEMBER topInset CONSTANT)
    Q_PROPERTY(double bottomInset MEMBER bottomInset CONSTANT)
    Q_PROPERTY(double contentWidth MEMBER contentWidth CONSTANT)
    Q_PROPERTY(bool tall MEMBER tall CONSTANT)

public:
    // Never below 600 nor below what the content needs: a lower window
    // scrolls the page instead of squeezing it.
    double contentHeight = 600;
    bool scrolls = false;
    double sideInset = 28;
    double topInset = 18;
    double bottomInset = 24;
    // At most 1200, centred.
    double contentWidth = 0;
    // Room for the information cards under the prayers.
    bool tall = false;

    bool operator==(const TodayPageLayout &) const = default;
};

// How the hero's content fits the hero (width w, height h).
struct TodayHeroLayout {
    Q_GADGET
    QML_VALUE_TYPE(todayHeroLayout)
    Q_PROPERTY(double nameSize MEMBER nameSize CONSTANT)
    Q_PROPERTY(double topInset MEMBER topInset CONSTANT)
    Q_PROPERTY(double bottomInset MEMBER bottomInset CONSTANT)
    Q_PROPERTY(double leftInset MEMBER leftInset CONSTANT)
    Q_PROPERTY(double rightInset MEMBER rightInset CONSTANT)
    Q_PROPERTY(bool narrow MEMBER narrow CONSTANT)
    Q_PROPERTY(double countdownWidth MEMBER countdownWidth CONSTANT)

public:
    double nameSize = 58;
    double topInset = 22;
    double bottomInset = 20;
    double leftInset = 30;
    double rightInset = 24;
    // A narrow hero leaves out the Arabic name.
    bool narrow = true;
    double countdownWidth = 250;

    bool operator==(const TodayHeroLayout &) const = default;
};

namespace TodayLayout {

// `needed` is the height the content asks for at the text size without the
// information cards and the insets, `infoNeeded` what the cards add in the tall layout: a
// window too low for them scrolls the page rather than drawing texts over
// each other.
TodayPageLayout page(double width, double height, double needed = 0, double infoNeeded = 0);
// `textsHeight` is what the hero's texts other than the next prayer's name
// take (with the least gap between the block and the facts), `nameLine` the
// name's line height per unit of name size: the name never grows past the
// room they leave, and not below 58.
TodayHeroLayout hero(double width, double height, double textsHeight = 0, double nameLine = 0);
// The lowest hero that holds its texts with the smallest name, and the
// countdown panel.
double heroMinimumHeight(double textsHeight, double nameLine, double panelHeight);
// A prayer card shows its sky swatch only from this width on.
bool cardShowsSwatch(double cardWidth);
// The information row's cards, by the row's width: sunrise needs 900.
bool rowFitsSunriseCard(double rowWidth);

} // namespace TodayLayout
