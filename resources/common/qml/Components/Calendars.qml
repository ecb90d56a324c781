import QtQuick 2.15
import "RangePicker"
import "."
import "qrc:/common/js/Methods.js" as Methods

// Date-range picker: two linked month calendars, optional start and stop times, Clear, Apply, Cancel.
// Without times a range covers its whole first and last day (00:00:00 to 23:59:59).
Rectangle {
    id: root
    property bool isTime: false
    property bool isTwoCalendars: true
    property bool isRangePicker: true
    property bool isTimeAlwaysOn: false
    property bool isCustomClearing: false
    property date startDate: new Date()
    property date stopDate: new Date()
    property int isBeginSet: 0
    property int isEndSet: 0
    // The operator's date pattern, as every shown date is written.
    property string startDateString: Qt.formatDate(startDate, CommonModel.getDateFormat())
    property string stopDateString: Qt.formatDate(stopDate, CommonModel.getDateFormat())
    property string startTimeString: "00:00"
    property string stopTimeString: "23:59"
    property real startSecondsSinceEpoch: 0
    property real stopSecondsSinceEpoch: 0
    property int leftMonth: 0
    property int leftYear: 2000
    property int rightMonth: 1
    property int rightYear: 2000
    readonly property string paletteFolder: styles.palette === 1 ? "Dusk" : (styles.palette === 2 ? "Night" : "Day")
    readonly property var monthNames: [qsTr("January"), qsTr("February"), qsTr("March"), qsTr("April"), qsTr("May"),
        qsTr("June"), qsTr("July"), qsTr("August"), qsTr("September"), qsTr("October"), qsTr("November"), qsTr("December")]
    readonly property bool isAcceptable: {
        if (!isBeginSet || !isEndSet)
            return false
        if (startDateString !== stopDateString || !isTime)
            return true
        return minutesOf(startTimeString) <= minutesOf(stopTimeString)
    }
    signal acceptClick()
    signal cancelClick()
    signal clearPressed()

    implicitWidth: 600
    implicitHeight: 330
    color: styles.calendarWidget.colorBackground

    function dayOnly(day) {
        return new Date(day.getFullYear(), day.getMonth(), day.getDate())
    }
    function minutesOf(time) {
        var parts = String(time).split(":")
        return parseInt(parts[0], 10) * 60 + parseInt(parts[1], 10)
    }
    function two(number) {
        return (number < 10 ? "0" : "") + number
    }
    function momentSeconds(day, time, seconds) {
        var parts = String(time).split(":")
        return Math.floor(new Date(day.getFullYear(), day.getMonth(), day.getDate(),
                                   parseInt(parts[0], 10), parseInt(parts[1], 10), seconds).getTime() / 1000)
    }
    function updateSeconds() {
        if (!isAcceptable)
            return
        startSecondsSinceEpoch = momentSeconds(startDate, startTimeString, 0)
        stopSecondsSinceEpoch = momentSeconds(stopDate, stopTimeString, 59)
    }
    // 0 unmarked, 1 start or stop day, 2 strictly between them.
    function markOf(day) {
        var d = dayOnly(day).getTime()
        var start = dayOnly(startDate).getTime()
        var stop = dayOnly(stopDate).getTime()
        if ((isBeginSet && d === start) || (isEndSet && d === stop))
            return 1
        if (isBeginSet && isEndSet && d > start && d < stop)
            return 2
        return 0
    }
    function chooseDay(day) {
        var d = dayOnly(day)
        if (!isBeginSet || (isBeginSet && isEndSet) || d < dayOnly(startDate)) {
            startDate = d
            isBeginSet = 1
            isEndSet = 0
        } else {
            stopDate = d
            isEndSet = 1
        }
        startClock.isHours = 1
        stopClock.isHours = 1
    }
    function showLeft(month, year) {
        var left = new Date(year, month, 1)
        var right = new Date(year, month + 1, 1)
        leftMonth = left.getMonth(); leftYear = left.getFullYear()
        rightMonth = right.getMonth(); rightYear = right.getFullYear()
    }
    function showRight(month, year) {
        var right = new Date(year, month, 1)
        var left = new Date(year, month - 1, 1)
        leftMonth = left.getMonth(); leftYear = left.getFullYear()
        rightMonth = right.getMonth(); rightYear = right.getFullYear()
    }
    function moveRightOn() {
        var right = new Date(rightYear, rightMonth + 1, 1)
        rightMonth = right.getMonth(); rightYear = right.getFullYear()
    }
    // The header boxes never put the left calendar after the right one, nor the right one before the
    // left one: such a choice shows the other calendar's month instead.
    function chooseLeftMonth(month) {
        leftMonth = leftYear === rightYear && month > rightMonth ? rightMonth : month
    }
    function chooseLeftYear(year) {
        if (year > rightYear || (year === rightYear && leftMonth > rightMonth)) {
            leftYear = rightYear
            leftMonth = rightMonth
        } else {
            leftYear = year
        }
    }
    function chooseRightMonth(month) {
        rightMonth = rightYear === leftYear && month < leftMonth ? leftMonth : month
    }
    function chooseRightYear(year) {
        if (year < leftYear || (year === leftYear && rightMonth < leftMonth)) {
            rightYear = leftYear
            rightMonth = leftMonth
        } else {
            rightYear = year
        }
    }
    function clear() {
        var today = dayOnly(new Date())
        startDate = today
        stopDate = today
        isBeginSet = 1
        isEndSet = 1
        showLeft(today.getMonth(), today.getFullYear())
        startTimeString = "00:00"
        stopTimeString = "23:59"
        startClock.clear(true)
        stopClock.clear(false)
    }
    function setStartDateTime(day, month, year, hour, min) {
        startDate = new Date(year, month, day)
        isBeginSet = 1
        var h = hour === undefined ? 0 : hour
        var m = min === undefined ? 0 : min
        startTimeString = two(h) + ":" + two(m)
        startClock.setTime(h, m)
        showLeft(month, year)
    }
    function setStopDateTime(day, month, year, hour, min) {
        stopDate = new Date(year, month, day)
        isEndSet = 1
        var h = hour === undefined ? 23 : hour
        var m = min === undefined ? 59 : min
        stopTimeString = two(h) + ":" + two(m)
        stopClock.setTime(h, m)
        if (!(leftMonth === month && leftYear === year))
            showRight(month, year)
    }
    function splitAndSet(setter, date, time) {
        var day = Methods.dateOfText(date, CommonModel.getDateFormat())
        if (!day)
            return
        var times = time ? String(time).split(":") : []
        setter(day.getDate(), day.getMonth(), day.getFullYear(),
               times.length === 2 ? parseInt(times[0], 10) : undefined,
               times.length === 2 ? parseInt(times[1], 10) : undefined)
    }
    function setStartDateFromString(date, time) {
        splitAndSet(setStartDateTime, date === undefined || date === "" ? startDateString : date, time)
    }
    function setStopDateFromString(date, time) {
        splitAndSet(setStopDateTime, date === undefined || date === "" ? stopDateString : date, time)
    }
    function redrawClock() {
        startClock.redraw()
        stopClock.redraw()
    }

    onIsAcceptableChanged: updateSeconds()
    onStartDateChanged: updateSeconds()
    onStopDateChanged: updateSeconds()
    onStartTimeStringChanged: updateSeconds()
    onStopTimeStringChanged: updateSeconds()
    Component.onCompleted: {
        clear()
        updateSeconds()
        sameMonthShift.restart()
    }
    onVisibleChanged: if (visible) sameMonthShift.restart()

    // Shown again with both calendars on the same month: the right one moves one month on.
    Timer {
        id: sameMonthShift
        interval: 100
        onTriggered: if (root.leftMonth === root.rightMonth && root.leftYear === root.rightYear) root.moveRightOn()
    }

    Row {
        id: calendars
        width: parent.width - (clockPanel.visible ? clockPanel.width : 0)
        height: parent.height - footer.height
        RangeCalendar {
            objectName: "leftCalendar"
            width: parent.width / 2
            height: parent.height
            picker: root
            month: root.leftMonth
            year: root.leftYear
            onPreviousClicked: root.showLeft(root.leftMonth - 1, root.leftYear)
            onNextClicked: root.showLeft(root.leftMonth + 1, root.leftYear)
            onMonthChosen: root.chooseLeftMonth(month)
            onYearChosen: root.chooseLeftYear(year)
        }
        RangeCalendar {
            objectName: "rightCalendar"
            width: parent.width / 2
            height: parent.height
            picker: root
            month: root.rightMonth
            year: root.rightYear
            onPreviousClicked: root.showRight(root.rightMonth - 1, root.rightYear)
            onNextClicked: root.showRight(root.rightMonth + 1, root.rightYear)
            onMonthChosen: root.chooseRightMonth(month)
            onYearChosen: root.chooseRightYear(year)
        }
    }
    Rectangle {
        id: clockPanel
        anchors.right: parent.right
        width: visible ? height - 60 : 0
        height: calendars.height
        visible: root.isTime && (startField.activeFocus || stopField.activeFocus || root.isTimeAlwaysOn)
        color: styles.calendarWidget.colorBottomMenuBackground
        Clockface {
            id: startClock
            anchors.fill: parent
            visible: startField.activeFocus
            onHoursChanged: if (startField.activeFocus) root.startTimeString = root.two(hours) + ":" + root.two(minutes)
            onMinutesChanged: if (startField.activeFocus) root.startTimeString = root.two(hours) + ":" + root.two(minutes)
        }
        Clockface {
            id: stopClock
            anchors.fill: parent
            visible: !startField.activeFocus
            onHoursChanged: if (stopField.activeFocus) root.stopTimeString = root.two(hours) + ":" + root.two(minutes)
            onMinutesChanged: if (stopField.activeFocus) root.stopTimeString = root.two(hours) + ":" + root.two(minutes)
        }
    }
    // The range and its times on the left, the buttons on the right; where both do not fit on one
    // line (long dates with times in a narrow picker) the buttons go on a line of their own below.
    Rectangle {
        id: footer
        objectName: "rangeFooter"
        readonly property real margin: 10
        readonly property bool oneLine: dates.width + buttons.width + 3 * margin <= width
        anchors.bottom: parent.bottom
        width: parent.width
        height: oneLine ? Math.max(30, dates.height + margin, buttons.height + margin)
                        : dates.height + buttons.height + 3 * margin / 2
        color: styles.calendarWidget.colorBottomMenuBackground
        Row {
            id: dates
            objectName: "rangeDates"
            x: footer.margin
            y: footer.oneLine ? (footer.height - height) / 2 : footer.margin / 2
            spacing: 5
            Text {
                text: qsTr("From ") + (root.isBeginSet ? root.startDateString : "-")
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14 * sf
                color: styles.calendarWidget.colorBottomMenuDateText
            }
            TimeField {
                id: startField
                visible: root.isTime
                text: root.startTimeString
                onTimeEdited: { root.startTimeString = time; startClock.setTime(minutesOf(time) / 60 | 0, minutesOf(time) % 60) }
            }
            Text {
                text: qsTr("to ") + (root.isEndSet ? root.stopDateString : "-")
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14 * sf
                color: styles.calendarWidget.colorBottomMenuDateText
            }
            TimeField {
                id: stopField
                visible: root.isTime
                text: root.stopTimeString
                onTimeEdited: { root.stopTimeString = time; stopClock.setTime(minutesOf(time) / 60 | 0, minutesOf(time) % 60) }
            }
        }
        Row {
            id: buttons
            objectName: "rangeButtons"
            x: footer.width - footer.margin - width
            y: footer.oneLine ? (footer.height - height) / 2 : dates.y + dates.height + footer.margin / 2
            spacing: 10
            BarButtonSelka {
                text: qsTr("Clear")
                onClicked: root.isCustomClearing ? root.clearPressed() : root.clear()
            }
            BarButtonSelka { text: qsTr("Apply"); enabled: root.isAcceptable; onClicked: root.acceptClick() }
            BarButtonSelka { text: qsTr("Cancel"); onClicked: root.cancelClick() }
        }
    }
}
