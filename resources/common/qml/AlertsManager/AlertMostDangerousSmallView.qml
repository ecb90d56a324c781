import QtQuick 2.15
import "qrc:/common/qml/Components"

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

    Row {
        anchors { fill: parent; leftMargin: 4 * sf; rightMargin: 4 * sf }
        spacing: 4 * sf

        Image {
            id: icon
            objectName: "alertIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: strip.height / 2
            height: width
            sourceSize.width: 60
            sourceSize.height: 60
            source: info.iconSource
            visible: info.present
        }
        Text {
            objectName: "alertMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (icon.visible ? icon.width + parent.spacing : 0) - counts.width - parent.spacing
                   - (check.visible ? check.width + parent.spacing : 0)
            text: info.message
            textFormat: Text.PlainText
            color: "white"
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 12 * sf
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            id: counts
            objectName: "alertCounts"
            anchors.verticalCenter: parent.verticalCenter
            text: info.countText
            textFormat: Text.RichText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 20 * sf
        }
        ImageButtonSelka {
            id: check
            objectName: "markReadButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: info.priority === 0
            width: strip.height / 2
            height: width
            source: "qrc:/common/icons/check.svg"
            imageColor: "white"
            onClicked: AlertModel.markAsReadCaution()
        }
    }
}
