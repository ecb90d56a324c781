import QtQuick 2.15

// Six weeks of day cells around a month, starting on Monday; owners colour the cells.
Grid {
    id: grid
    property int month: 0
    property int year: 2000
    property var cellColor: function(day, inMonth) { return "transparent" }
    property var textColor: function(day, inMonth) { return "black" }
    property var boldDay: function(day) {
        var now = new Date()
        return day.getFullYear() === now.getFullYear() && day.getMonth() === now.getMonth() && day.getDate() === now.getDate()
    }
    readonly property date firstCell: {
        var first = new Date(year, month, 1)
        return new Date(year, month, 1 - (first.getDay() + 6) % 7)
    }
    signal dayClicked(date day)

    columns: 7
    Repeater {
        model: 42
        delegate: Rectangle {
            readonly property date day: new Date(grid.firstCell.getFullYear(), grid.firstCell.getMonth(), grid.firstCell.getDate() + index)
            readonly property bool inMonth: day.getMonth() === grid.month
            width: grid.width / 7
            height: grid.height / 6
            color: grid.cellColor(day, inMonth)
            border.width: 1
            border.color: styles.calendarWidget.colorBorder
            Text {
                anchors.centerIn: parent
                text: parent.day.getDate()
                font.family: fontBold.name
                font.bold: grid.boldDay(parent.day)
                font.pixelSize: 16 * sf
                color: grid.textColor(parent.day, parent.inMonth)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: grid.dayClicked(parent.day)
            }
        }
    }
}
