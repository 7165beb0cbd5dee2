import QtQuick
import Miqvera

// A frosted button on the home sky: the blurred sky under it with the card
// colour at 75 % over it.
HomeFrostedSky {
    sigma: 14
    fill: Qt.rgba(Theme.colors.backgroundCard.r, Theme.colors.backgroundCard.g, Theme.colors.backgroundCard.b, 0.75)
}
