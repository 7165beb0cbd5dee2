import QtQuick
import Miqvera

LegalTextPage {
    objectName: "termsScreen"
    title: "Terms of Service"
    watermark: "شُرُوط"
    watermarkSize: 42
    document: "terms"
}
