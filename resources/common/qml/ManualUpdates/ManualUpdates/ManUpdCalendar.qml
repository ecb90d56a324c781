import QtQuick 2.15
import "qrc:/common/qml/Components"

// The calendar of a date attribute, opened as the root window's modal component: accept or a
// double click stores the chosen day in the caller as "CCYYMMDD".
CalendarSelka {
    id: calendar
    property var caller: null

    function pickedDay() {
        var day = new Date(getSecondsScienceEpoch() * 1000)
        function twoDigits(number) { return (number < 10 ? "0" : "") + number }
        return String(day.getFullYear()) + twoDigits(day.getMonth() + 1) + twoDigits(day.getDate())
    }
    function store() {
        var text = pickedDay()
        // The row shows what the model keeps of it.
        if (caller)
            caller.valueChanged(0, text)
        sdkView.closeComponentAsModal()
    }

    width: 280 * sf
    height: 280 * sf
    onAcceptClick: store()
    onDoubleClick: store()
    onCancelClick: sdkView.closeComponentAsModal()
}
