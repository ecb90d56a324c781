import QtQuick 2.15
import ".."

// One month of the range picker: arrows, the month and year, and day cells marking the range.
Rectangle {
    id: root
    property int month: 0
    property int year: 2000
    property var picker: null
    readonly property string paletteFolder: styles.palette === 1 ? "Dusk" : (styles.palette === 2 ? "Night" : "Day")
    readonly property var years: {
        var list = []
        for (var y = 1990; y <= new Date().getFullYear() + 5; ++y)
            list.push(y)
        return list
    }
    signal previousClicked()
    signal nextClicked()
    // The operator chose a month (0 = January) or a year in the header's boxes; the picker decides
    // what the calendar shows.
    signal monthChosen(int month)
    signal yearChosen(int year)

    color: styles.calendarWidget.colorBackground

    function mark(day) {
        return picker ? picker.markOf(day) : 0
    }

    Rectangle {
        id: header
        width: parent.width
        height: 25
        color: styles.calendarWidget.colorSelectedBackground
        ImageButton {
            anchors.left: parent.left
            width: 25
            height: 25
            source: "qrc:/common/images/RangePicker/" + root.paletteFolder + "/arrow_left.png"
            color: styles.calendarWidget.colorHeadText
            onClicked: root.previousClicked()
        }
        Row {
            anchors.centerIn: parent
            spacing: 4
            ComboBoxSelka {
                id: monthBox
                objectName: "monthBox"
                model: [qsTr("January"), qsTr("February"), qsTr("March"), qsTr("April"), qsTr("May"), qsTr("June"),
                    qsTr("July"), qsTr("August"), qsTr("September"), qsTr("October"), qsTr("November"),
                    qsTr("December")]
                currentIndex: root.month
                onActivated: {
                    root.monthChosen(index)
                    currentIndex = Qt.binding(function() { return root.month })
                }
            }
            ComboBoxSelka {
                id: yearBox
                objectName: "yearBox"
                model: root.years
                currentIndex: root.years.indexOf(root.year)
                onActivated: {
                    root.yearChosen(root.years[index])
                    currentIndex = Qt.binding(function() { return root.years.indexOf(root.year) })
                }
            }
        }
        ImageButton {
            anchors.right: parent.right
            width: 25
            height: 25
            source: "qrc:/common/images/RangePicker/" + root.paletteFolder + "/arrow_right.png"
            color: styles.calendarWidget.colorHeadText
            onClicked: root.nextClicked()
        }
    }
    MonthDays {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        month: root.month
        year: root.year
        cellColor: function(day, inMonth) {
            if (!inMonth)
                return styles.calendarWidget.colorBackground
            var mark = root.mark(day)
            if (mark === 1)
                return styles.calendarWidget.colorSelectedBackground
            if (mark === 2)
                return styles.calendarWidget.colorBetweenBackground
            return styles.calendarWidget.colorBackground
        }
        textColor: function(day, inMonth) {
            if (!inMonth)
                return styles.calendarWidget.colorAnotherMonthText
            return root.mark(day) === 1 ? styles.calendarWidget.colorSelectedText
                                                 : styles.calendarWidget.colorCommonText
        }
        onDayClicked: if (root.picker && day.getMonth() === root.month) root.picker.chooseDay(day)
    }
}
