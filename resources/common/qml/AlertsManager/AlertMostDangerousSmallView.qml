import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The strip with the most dangerous alert and the alert counts, at the top of the right-hand column:
// the alert's icon and text, the counts of cautions, warnings and alarms and, for a caution, a
// button that marks it read. A click opens the alerts panel. Alert texts are shown as plain text.
Rectangle {
    id: strip
    objectName: "alertMostDangerousSmallView"
    color: styles.alertMostDangerousWidget.colorBackground

    readonly property alias info: info
    function fillInfo() { info.fillInfo() }

    AlertMostDangerousState { id: info; withCounts: true }

    MouseArea {
        anchors.fill: parent
        onClicked: sdkView.basement.showBasementWidget("alertsWidget")
    }

    // Wide: icon, text, read button and counts on one line. Narrow: icon, read button and counts on
    // a top line and the text under them across the whole width.
    readonly property bool narrow: width < 260 * sf
    readonly property real lineHeight: 26 * sf
    implicitHeight: narrow ? Math.max(54 * sf, lineHeight + message.implicitHeight + 6 * sf) : 54 * sf

    Image {
        id: icon
        objectName: "alertIcon"
        x: 4 * sf
        y: strip.narrow ? (strip.lineHeight - height) / 2 : (strip.height - height) / 2
        width: (strip.narrow ? 22 : 27) * sf
        height: width
        sourceSize.width: 60
        sourceSize.height: 60
        source: info.iconSource
        visible: info.present
    }
    Text {
        id: message
        objectName: "alertMessage"
        x: strip.narrow ? 4 * sf : (icon.visible ? icon.x + icon.width + 4 * sf : 4 * sf)
        y: strip.narrow ? strip.lineHeight : (strip.height - height) / 2
        width: strip.narrow ? strip.width - 8 * sf
                            : (check.visible ? check.x : counts.x) - 4 * sf - x
        text: OutsideText.shown(info.message)
        textFormat: Text.PlainText
        color: "white"
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 12 * sf
        wrapMode: Text.Wrap
        maximumLineCount: strip.narrow ? 3 : 2
        elide: Text.ElideRight
    }
    Text {
        id: counts
        objectName: "alertCounts"
        x: strip.width - width - 4 * sf
        y: strip.narrow ? (strip.lineHeight - height) / 2 : (strip.height - height) / 2
        text: info.countText
        textFormat: Text.RichText
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: (strip.narrow ? 16 : 20) * sf
    }
    ImageButtonSelka {
        id: check
        objectName: "markReadButton"
        x: counts.x - width - 4 * sf
        y: strip.narrow ? (strip.lineHeight - height) / 2 : (strip.height - height) / 2
        visible: info.priority === 0
        width: (strip.narrow ? 22 : 27) * sf
        height: width
        source: "qrc:/common/icons/check.svg"
        imageColor: "white"
        onClicked: AlertModel.markAsReadCaution()
    }
}
