import QtQuick 2.15
import "qrc:/common/qml/Components"
import "AlertIcons.js" as AlertIcons
import "qrc:/common/js/OutsideText.js" as OutsideText

// A box with the most dangerous alert, its elapsed time and its buttons: mute and "ACK" for a
// warning or an alarm, close (marks read) for a caution. Its background blinks with a warning or an
// alarm. Shown only while there is a most dangerous alert; a click opens the alerts panel.
Rectangle {
    id: box
    objectName: "alertMostDangerousView"
    width: 300 * sf
    height: content.height + 15 * sf
    opacity: 0.8
    visible: info.present
    border.width: 1
    border.color: styles.alertMostDangerousWidget.colorBorder
    color: info.blinkOn && info.priority === 1 ? styles.alertMostDangerousWidget.colorWarningBlink
         : info.blinkOn && info.priority >= 2 ? styles.alertMostDangerousWidget.colorAlarmBlink
         : styles.alertMostDangerousWidget.colorBackground

    readonly property alias info: info
    property double now: Date.now()

    AlertMostDangerousState { id: info }
    Timer { interval: 1000; repeat: true; running: box.visible; onTriggered: box.now = Date.now() }

    MouseArea {
        anchors.fill: parent
        onClicked: sdkView.basement.showBasementWidget("alertsWidget")
    }

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 7 * sf }
        spacing: 4 * sf
        Row {
            width: parent.width
            spacing: 6 * sf
            Image {
                objectName: "alertIcon"
                width: 30 * sf
                height: 30 * sf
                sourceSize.width: 60
                sourceSize.height: 60
                source: info.iconSource
            }
            Text {
                objectName: "alertMessage"
                width: parent.width - 36 * sf
                text: OutsideText.shown(info.message)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: styles.alertMostDangerousWidget.colorText
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 16 * sf
            }
        }
        Item {
            width: parent.width
            height: 24 * sf
            Text {
                objectName: "alertElapsed"
                anchors { left: parent.left; bottom: parent.bottom }
                text: info.present ? AlertIcons.elapsedText(info.raisedTime, box.now) : ""
                color: styles.alertMostDangerousWidget.colorText
                font.family: fontSemiBold.name
                font.pixelSize: 14 * sf
            }
            Row {
                anchors.right: parent.right
                height: parent.height
                spacing: 6 * sf
                ImageButtonSelka {
                    objectName: "muteButton"
                    visible: info.priority === 1 || info.priority === 2
                    width: 24 * sf
                    height: 24 * sf
                    source: "qrc:/common/icons/mute.svg"
                    imageColor: styles.alertMostDangerousWidget.colorText
                    onClicked: AlertModel.muteAll()
                }
                ButtonSelka {
                    objectName: "ackButton"
                    visible: info.priority === 1 || info.priority === 2
                    width: 60 * sf
                    text: "ACK"
                    enabled: !info.acknowledged
                    onClicked: AlertModel.acknoledgeMostDangerous()
                }
                ImageButtonSelka {
                    objectName: "closeButton"
                    visible: info.priority === 0
                    width: 24 * sf
                    height: 24 * sf
                    source: "qrc:/common/icons/close.svg"
                    imageColor: styles.alertMostDangerousWidget.colorText
                    onClicked: AlertModel.markAsReadCaution()
                }
            }
        }
    }
}
