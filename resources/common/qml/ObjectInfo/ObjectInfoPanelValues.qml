import QtQuick 2.15

// A tidal-stream panel: station, reference and the direction and rate of the stream for the hours
// -6 to +6. A text without exactly 29 fields leaves the page as it was.
Flickable {
    id: flick
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: Math.max(width, grid.width + 20 * sf)
    contentHeight: grid.height + 20 * sf

    property var fields: []
    function readPanel(text) {
        var parts = String(text).split(",")
        if (parts.length === 29)
            fields = parts
    }
    Component.onCompleted: readPanel(ObjectTableModel.panelValues)
    Connections {
        target: ObjectTableModel
        function onPanelValuesChanged(panelValues) { flick.readPanel(panelValues) }
    }

    readonly property real cellHeight: 450 * sf / 16
    readonly property real cellWidth: 300 * sf / 4

    component Cell: Rectangle {
        property alias text: label.text
        property int columns: 1
        property int rows: 1
        width: flick.cellWidth * columns
        height: flick.cellHeight * rows
        color: "transparent"
        border.width: 1
        border.color: styles.tableWidget.colorText
        Text {
            id: label
            anchors.fill: parent
            anchors.margins: 2
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 6
            font.pixelSize: 12 * sf
            color: styles.tableWidget.colorText
        }
    }

    Item {
        id: grid
        objectName: "tidalPanel"
        visible: flick.fields.length === 29
        x: (flick.contentWidth - width) / 2
        y: 10 * sf
        width: 300 * sf
        height: 450 * sf
        Column {
            Cell { columns: 4; text: qsTr("Tidal Station: ") + (flick.fields[1] || "") }
            Cell { columns: 4; text: qsTr("Station Identifier: ") + (flick.fields[0] || "") }
            Row {
                Cell { text: "" }
                Cell { text: qsTr("Hours") }
                Cell { text: qsTr("Direction of stream (degrees)") }
                Cell { text: qsTr("Rates at spring tide (knots)") }
            }
            Row {
                Cell { rows: 6; text: qsTr("Before") }
                Column {
                    Repeater {
                        model: 6
                        Row {
                            Cell { text: String(index - 6) }
                            Cell { text: (flick.fields[3 + 2 * index] || "") + "°" }
                            Cell { text: (flick.fields[4 + 2 * index] || "") + qsTr("kn") }
                        }
                    }
                }
            }
            Row {
                Cell { text: flick.fields[2] || "" }
                Cell { text: "0" }
                Cell { text: (flick.fields[15] || "") + "°" }
                Cell { text: (flick.fields[16] || "") + qsTr("kn") }
            }
            Row {
                Cell { rows: 6; text: qsTr("After") }
                Column {
                    Repeater {
                        model: 6
                        Row {
                            Cell { text: "+" + (index + 1) }
                            Cell { text: (flick.fields[17 + 2 * index] || "") + "°" }
                            Cell { text: (flick.fields[18 + 2 * index] || "") + qsTr("kn") }
                        }
                    }
                }
            }
        }
    }
}
