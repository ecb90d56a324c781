import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/js/Methods.js" as Methods

// One-month calendar with an optional clock; weeks start on Monday.
Rectangle {
    id: root
    property date selectedDate: today()
    property int visibleMonth: selectedDate.getMonth()
    property int visibleYear: selectedDate.getFullYear()
    // In the operator's date pattern, as every shown date is written.
    property string stringDateSelected: Qt.formatDate(selectedDate, CommonModel.getDateFormat())
    property bool isTime: false
    property real minDateSeconds: 0
    property bool bottomBarVisible: true
    readonly property bool goodDate: minDateSeconds === 0
        || midnightSeconds(selectedDate) + clock.hours * 3600 + clock.minutes * 60 >= minDateSeconds
    readonly property var monthNames: [qsTr("January"), qsTr("February"), qsTr("March"), qsTr("April"), qsTr("May"),
        qsTr("June"), qsTr("July"), qsTr("August"), qsTr("September"), qsTr("October"), qsTr("November"), qsTr("December")]
    property double lastDayClick: 0
    signal doubleClick()
    signal acceptClick()
    signal cancelClick()

    implicitWidth: 450
    implicitHeight: 300
    color: styles.calendarWidget.colorBackground

    function today() {
        var now = new Date()
        return new Date(now.getFullYear(), now.getMonth(), now.getDate())
    }
    function midnightSeconds(day) {
        return Math.floor(new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime() / 1000)
    }
    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
    }
    function setDate(day, month, year) {
        selectedDate = new Date(year, month, day)
        visibleMonth = month
        visibleYear = year
        stringDateSelected = Qt.formatDate(selectedDate, CommonModel.getDateFormat())
    }
    function setTime(hours, mins) {
        clock.setTime(hours, mins)
    }
    function setDateFromString(text) {
        var day = Methods.dateOfText(text, CommonModel.getDateFormat())
        if (day)
            setDate(day.getDate(), day.getMonth(), day.getFullYear())
    }
    function clear() {
        var day = today()
        setDate(day.getDate(), day.getMonth(), day.getFullYear())
        if (isTime)
            clock.setTime(0, 0)
    }
    // The selected day at the clock's time when the clock is shown, else at local midnight.
    function getSecondsScienceEpoch() {
        var hours = isTime ? clock.hours : 0
        var minutes = isTime ? clock.minutes : 0
        var moment = new Date(selectedDate.getFullYear(), selectedDate.getMonth(), selectedDate.getDate(), hours, minutes, 0)
        return Math.floor(moment.getTime() / 1000)
    }
    // The box shows the year of the month shown: its own edits replace a bound text, so the year
    // is given to it on each change.
    onVisibleYearChanged: if (yearBox.displayValue !== String(visibleYear)) yearBox.commitText(String(visibleYear))
    function showMonth(month, year) {
        var shown = new Date(year, month, 1)
        visibleMonth = shown.getMonth()
        visibleYear = shown.getFullYear()
    }
    function clickDay(day) {
        if (day.getMonth() !== visibleMonth)
            return
        var now = Date.now()
        var again = sameDay(day, selectedDate) && now - lastDayClick < 300
        lastDayClick = now
        setDate(day.getDate(), day.getMonth(), day.getFullYear())
        if (again)
            doubleClick()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                color: styles.calendarWidget.colorSelectedBackground
                RowLayout {
                    anchors.fill: parent
                    ImageButton {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        source: "qrc:/common/images/RangePicker/" + styles.paletteString + "/arrow_left.png"
                        color: styles.calendarWidget.colorHeadText
                        onClicked: root.showMonth(root.visibleMonth - 1, root.visibleYear)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.monthNames[root.visibleMonth]
                        horizontalAlignment: Text.AlignHCenter
                        font.family: fontBold.name
                        font.pixelSize: 16 * sf
                        color: styles.calendarWidget.colorHeadText
                    }
                    SpinBoxSelka {
                        id: yearBox
                        decimals: 0
                        from: 1990
                        to: 3000
                        displayValue: String(root.visibleYear)
                        onValueChanged: root.showMonth(root.visibleMonth, value)
                    }
                    ImageButton {
                        Layout.preferredWidth: 30
                        Layout.preferredHeight: 30
                        source: "qrc:/common/images/RangePicker/" + styles.paletteString + "/arrow_right.png"
                        color: styles.calendarWidget.colorHeadText
                        onClicked: root.showMonth(root.visibleMonth + 1, root.visibleYear)
                    }
                }
            }
            Row {
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                Repeater {
                    model: [qsTr("Mon"), qsTr("Tue"), qsTr("Wed"), qsTr("Thu"), qsTr("Fri"), qsTr("Sat"), qsTr("Sun")]
                    delegate: Rectangle {
                        width: parent.width / 7
                        height: 48
                        color: styles.calendarWidget.colorDayOfWeekBackground
                        Text {
                            anchors.centerIn: parent
                            text: modelData
                            font.family: fontBold.name
                            font.pixelSize: 14 * sf
                            color: styles.calendarWidget.colorDayOfWeekText
                        }
                    }
                }
            }
            MonthDays {
                Layout.fillWidth: true
                Layout.fillHeight: true
                month: root.visibleMonth
                year: root.visibleYear
                cellColor: function(day, inMonth) {
                    if (inMonth && root.sameDay(day, root.selectedDate))
                        return styles.calendarWidget.colorSelectedBackground
                    if (inMonth && root.sameDay(day, root.today()))
                        return styles.calendarWidget.colorNowDateBackground
                    return styles.calendarWidget.colorBackground
                }
                textColor: function(day, inMonth) {
                    if (!inMonth)
                        return styles.calendarWidget.colorAnotherMonthText
                    return root.sameDay(day, root.selectedDate) ? styles.calendarWidget.colorSelectedText
                                                                : styles.calendarWidget.colorCommonText
                }
                onDayClicked: root.clickDay(day)
            }
            Rectangle {
                visible: root.bottomBarVisible
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                color: styles.calendarWidget.colorBottomMenuBackground
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    BarButtonSelka { text: qsTr("Clear"); onClicked: root.clear() }
                    BarButtonSelka { objectName: "applyButton"; text: qsTr("Apply"); enabled: root.goodDate; onClicked: root.acceptClick() }
                    BarButtonSelka { text: qsTr("Cancel"); onClicked: root.cancelClick() }
                }
            }
        }
        MyClock_2 {
            id: clock
            visible: root.isTime
            Layout.fillHeight: true
            Layout.preferredWidth: visible ? root.height - 60 : 0
        }
    }
}
