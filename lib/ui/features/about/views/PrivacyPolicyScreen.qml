import QtQuick
import Miqvera

LegalTextPage {
    objectName: "privacyPolicyScreen"
    title: "Privacy Policy"
    watermark: "خُصُوصِيَّة"
    watermarkSize: 40
    document: "privacy"
}
