import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/ComponentStyle"
import "qrc:/common/qml/Blink"
import "AlertIcons.js" as AlertIcons
import "qrc:/common/js/OutsideText.js" as OutsideText

// The alert table of the alerts panel, in the model's default order, without selection. While the
// panel is visible the icons blink with the shared clock and a 1 s timer updates the elapsed times.
// Alert texts come from other equipment: shown as plain text.
Item {
    id: page
    objectName: "alertTableRect"

    readonly property bool blinkOn: visible && BlinkClock.on
    property double now: Date.now()
    readonly property string hazardText: qsTr("Navigational hazard")
    signal hazardsRequested()

    Timer {
        interval: 1000
        repeat: true
        running: page.visible
        onTriggered: page.now = Date.now()
    }

    component TextCell: Text {
        elide: Text.ElideRight
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
    }

    Controls1.TableView {
        id: table
        objectName: "alertTable"
        anchors.fill: parent
        model: typeof AlertModel !== "undefined" ? AlertModel : null
        frameVisible: false
        selectionMode: Controls1.SelectionMode.NoSelection
        style: TableViewSelkaStyle {}
        headerDelegate: AlertHeaderDelegate {}
        rowDelegate: Rectangle {
            height: 35 * sf
            color: styleData.alternate ? styles.tableWidget.colorRowBackgroundSecond
                                       : styles.tableWidget.colorRowBackgroundFirst
        }
        Component.onCompleted: currentRow = -1
        // The first alert below the column titles, whenever the titles change height.
        TableStartKeeper { table: table }

        Controls1.TableViewColumn {
            title: qsTr("TYPE")
            role: "alertDataRole"
            width: table.width * 0.05
            delegate: AlertIconDelegate { offImage: page.blinkOn }
        }
        Controls1.TableViewColumn {
            title: qsTr("ID")
            role: "alertIdRole"
            width: table.width * 0.10
            delegate: TextCell {
                leftPadding: 3
                text: styleData.value !== undefined ? String(styleData.value) : ""
            }
        }
        Controls1.TableViewColumn {
            title: qsTr("ALERT")
            role: "alertTextRole"
            width: table.width * 0.35
            delegate: Item {
                TextCell {
                    objectName: "alertText"
                    anchors { left: parent.left; right: hazardButton.visible ? hazardButton.left : parent.right;
                              top: parent.top; bottom: parent.bottom }
                    text: OutsideText.shown(styleData.value)
                }
                ImageButtonSelka {
                    id: hazardButton
                    objectName: "hazardButton"
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: 50 * sf
                    visible: styleData.value === page.hazardText
                    source: "qrc:/common/icons/more.svg"
                    imageColor: styles.tableWidget.colorImage
                    onClicked: page.hazardsRequested()
                }
            }
        }
        Controls1.TableViewColumn {
            title: qsTr("TIME")
            role: "alertRaisedTimeRole"
            width: table.width * 0.35
            delegate: Item {
                TextCell {
                    id: clock
                    objectName: "alertClock"
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    opacity: 0.5
                    text: styleData.value !== undefined ? new Date(Number(styleData.value)).toLocaleTimeString() : ""
                }
                TextCell {
                    objectName: "alertElapsed"
                    anchors { left: clock.right; leftMargin: 10; right: parent.right; top: parent.top; bottom: parent.bottom }
                    text: styleData.value !== undefined ? AlertIcons.elapsedText(Number(styleData.value), page.now) : ""
                }
            }
        }
        Controls1.TableViewColumn {
            title: qsTr("ACK")
            // The priority, state and acknowledged digits: a caution needs no acknowledgement,
            // so its row offers none.
            role: "alertDataRole"
            width: table.width * 0.15
            delegate: Item {
                readonly property string code: styleData.value !== undefined ? String(styleData.value) : ""
                ButtonSelka {
                    id: ackButton
                    objectName: "ackButton"
                    anchors.centerIn: parent
                    width: parent.width / 3
                    height: 40
                    text: qsTr("ACK")
                    visible: AlertIcons.digit(parent.code, 0, 0) > 0
                    enabled: AlertIcons.digit(parent.code, 2, 0) === 0
                    opacity: enabled ? 1.0 : 0.5
                    // The button's own row: the table has no current row to go by.
                    onClicked: AlertModel.acknoledge(styleData.row)
                    TooltipSelka {
                        tooltipId: TooltipController.ACK
                        hovered: ackButton.hovered
                    }
                }
            }
        }
    }
}
