import QtQuick 2.15
import "qrc:/common/qml/Components"
import "AlertIcons.js" as AlertIcons
import "qrc:/common/js/OutsideText.js" as OutsideText

// The most dangerous alert as an item of a two-column grid: icon and elapsed time, the message,
// the alert counts and, for a caution, the button that marks it read. A click opens the alerts panel.
Item {
    id: side
    objectName: "alertMostDangerousSideView"
    implicitHeight: grid.implicitHeight + 10
    implicitWidth: grid.implicitWidth

    readonly property alias info: info
    property double now: Date.now()

    AlertMostDangerousState { id: info; withCounts: true }
    Timer { interval: 1000; repeat: true; running: side.visible; onTriggered: side.now = Date.now() }

    MouseArea {
        anchors.fill: parent
        onClicked: sdkView.basement.showBasementWidget("alertsWidget")
    }

    Grid {
        id: grid
        width: parent.width
        columns: 2
        spacing: 4 * sf
        verticalItemAlignment: Grid.AlignVCenter
        Row {
            spacing: 4 * sf
            Image {
                objectName: "alertIcon"
                width: 24 * sf
                height: 24 * sf
                sourceSize.width: 60
                sourceSize.height: 60
                source: info.iconSource
                visible: info.present
            }
            Text {
                objectName: "alertElapsed"
                anchors.verticalCenter: parent.verticalCenter
                text: info.present ? AlertIcons.elapsedText(info.raisedTime, side.now) : ""
                color: styles.alertMostDangerousWidget.colorText
                font.family: fontSemiBold.name
                font.pixelSize: 13 * sf
            }
        }
        Text {
            objectName: "alertMessage"
            width: grid.width / 2
            text: OutsideText.shown(info.message)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: styles.alertMostDangerousWidget.colorText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 13 * sf
        }
        Text {
            objectName: "alertCounts"
            text: info.countText
            textFormat: Text.RichText
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: 20 * sf
        }
        ImageButtonSelka {
            objectName: "markReadButton"
            visible: info.priority === 0
            width: 24 * sf
            height: 24 * sf
            source: "qrc:/common/icons/check.svg"
            imageColor: "white"
            onClicked: AlertModel.markAsReadCaution()
        }
    }
}
