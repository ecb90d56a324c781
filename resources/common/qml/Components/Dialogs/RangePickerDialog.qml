import QtQuick 2.15
import ".."

// A date chosen on a calendar, with apply and "Cancel"; the owner reads `rangeLabel.text` or
// `secondsSinceEpoche`.
DialogBlank {
    id: root
    property alias title: titleLabel.text
    property alias applyText: buttons.applyText
    readonly property alias rangeLabel: dateField
    property int secondsSinceEpoche: Math.floor(Date.now() / 1000)
    property var calendar: null
    signal apply()
    signal cancel()

    function openCalendar() {
        var component = Qt.createComponent("qrc:/common/qml/Components/CalendarSelka.qml")
        calendar = sdkView.openComponentAsModal(component)
        if (!calendar)
            return
        calendar.width = 450 * sf
        calendar.height = 300 * sf
        calendar.bottomBarVisible = true
        calendar.setDateFromString(dateField.text)
        calendar.acceptClick.connect(takeCalendarDate)
        calendar.doubleClick.connect(takeCalendarDate)
        calendar.cancelClick.connect(closeCalendar)
    }
    function takeCalendarDate() {
        dateField.text = calendar.stringDateSelected
        secondsSinceEpoche = calendar.getSecondsScienceEpoch()
        closeCalendar()
    }
    function closeCalendar() {
        calendar = null
        sdkView.closeComponentAsModal()
    }

    width: 400
    height: 200

    LabelSelka {
        id: titleLabel
        anchors.top: parent.top
        anchors.topMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 18
        color: styles.controls.colorDialogTitleText
    }
    TextEditSelka {
        id: dateField
        anchors.centerIn: parent
        width: 150 * sf
        readOnly: true
        horizontalAlignment: TextInput.AlignHCenter
        text: Qt.formatDate(new Date(), CommonModel.getDateFormat())
        MouseArea {
            anchors.fill: parent
            onClicked: root.openCalendar()
        }
    }
    DialogButtonRow {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        buttonWidth: 160 * sf
        buttonHeight: 40 * sf
        onApply: root.apply()
        onCancel: root.cancel()
    }
}
