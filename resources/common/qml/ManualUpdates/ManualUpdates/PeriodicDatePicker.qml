import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// Picks a periodic date: a full date "CCYYMMDD", the same day every year "--MMDD" or the same
// month every year "--MM". The day runs to the last day of the chosen month in the chosen year,
// also while the year is not offered.
DialogBlank {
    id: root
    signal applyClick(string dateMask)
    signal cancelClick()
    // 0 full date, 1 a day of the year, 2 a month of the year.
    property int mode: 0
    property int day: 1
    property int month: 1
    property int year: 1970
    readonly property int dayLimit: new Date(year, month, 0).getDate()

    function twoDigits(number) {
        return (number < 10 ? "0" : "") + number
    }
    // Opens at the caller's first value, or at today when it has none (or one that does not read).
    function openFor(values) {
        var text = values && values.length > 0 && values[0] !== undefined && values[0] !== null ? String(values[0]) : ""
        var full = /^([0-9]{4})([0-9]{2})([0-9]{2})$/.exec(text)
        var annual = /^--([0-9]{2})([0-9]{2})?$/.exec(text)
        var today = new Date()
        var chosen = { mode: 0, year: today.getFullYear(), month: today.getMonth() + 1, day: today.getDate() }
        if (full)
            chosen = { mode: 0, year: Number(full[1]), month: Number(full[2]), day: Number(full[3]) }
        else if (annual)
            chosen = { mode: annual[2] ? 1 : 2, year: chosen.year, month: Number(annual[1]), day: annual[2] ? Number(annual[2]) : 1 }
        mode = chosen.mode
        year = Math.max(1970, Math.min(2050, chosen.year))
        month = Math.max(1, Math.min(12, chosen.month))
        // Set last: a new month or year starts the day again at 1.
        day = Math.max(1, Math.min(dayLimit, chosen.day))
        open()
    }
    function mask() {
        return (mode === 0 ? String(year) : "--") + twoDigits(month) + (mode !== 2 ? twoDigits(day) : "")
    }

    onMonthChanged: day = 1
    onYearChanged: day = 1
    onDayChanged: {
        daySpin.value = day
        daySpin.displayValue = String(day)
    }

    GridLayout {
        anchors { fill: parent; margins: 10 * sf }
        columns: 3
        columnSpacing: 10 * sf
        rowSpacing: 6 * sf
        ComboBoxSelka {
            objectName: "periodicMode"
            Layout.columnSpan: 3
            Layout.fillWidth: true
            model: [qsTr("Full date"), qsTr("Definite day of the year"), qsTr("Definite month of the year")]
            currentIndex: root.mode
            onActivated: root.mode = index
        }
        LabelSelka { text: qsTr("Day:") }
        LabelSelka { text: qsTr("Month:") }
        LabelSelka { text: qsTr("Year:") }
        SpinBoxSelka {
            id: daySpin
            objectName: "periodicDay"
            Layout.fillWidth: true
            decimals: 0
            from: 1
            to: root.dayLimit
            value: 1
            displayValue: "1"
            enabled: root.mode !== 2
            onValueChanged: root.day = value
        }
        SpinBoxSelka {
            objectName: "periodicMonth"
            Layout.fillWidth: true
            decimals: 0
            from: 1
            to: 12
            value: root.month
            displayValue: String(root.month)
            onValueChanged: root.month = value
        }
        SpinBoxSelka {
            objectName: "periodicYear"
            Layout.fillWidth: true
            decimals: 0
            from: 1970
            to: 2050
            value: root.year
            displayValue: String(root.year)
            enabled: root.mode === 0
            onValueChanged: root.year = value
        }
        DialogButtonRow {
            Layout.columnSpan: 3
            Layout.alignment: Qt.AlignHCenter
            buttonWidth: 120 * sf
            buttonHeight: 30 * sf
            onApply: root.applyClick(root.mask())
            onCancel: root.cancelClick()
        }
    }
}
