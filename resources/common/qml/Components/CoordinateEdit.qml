import QtQuick 2.15

// Latitude or longitude entry in three notations (0 degrees and decimal minutes, 1 decimal degrees,
// 2 degrees, minutes and decimal seconds): digits typed into a fixed template, a clickable hemisphere
// letter, and the value text "<digits><mark><letter>" that owners read and write.
Rectangle {
    id: root
    property bool isLongitude: false
    property string valueText: isLongitude ? "000°00.000'E" : "00°00.000'N"
    property int curFormatIndex: 0
    property bool readOnly: false
    readonly property alias inputFocus: input.activeFocus
    readonly property bool keyboardVisible: input.activeFocus && !readOnly
    signal editingFinish()

    readonly property int degreeDigits: isLongitude ? 3 : 2
    readonly property real limit: isLongitude ? 180 : 90
    readonly property string positiveLetter: isLongitude ? qsTr("E") : qsTr("N")
    readonly property string negativeLetter: isLongitude ? qsTr("W") : qsTr("S")
    property int shownFormat: 0
    property bool notationChanged: false
    property string letter: positiveLetter
    property string lastAccepted: ""

    implicitWidth: 110 * sf
    implicitHeight: 24 * sf
    color: styles.controls.colorBackground

    function markOf(format) {
        return format === 1 ? "°" : (format === 2 ? "''" : "'")
    }
    function maskOf(format) {
        if (!isLongitude)
            return ["00°00.000;0", "00.00000;0", "00°00'00.00;0"][format]
        if (format === 0)
            return notationChanged ? "999°99.999;0" : "000°00.000;0"
        return ["", "999.99999;0", "999°99'99.99;0"][format]
    }
    // Whether shown digits are an acceptable value of the notation: degrees below the limit,
    // minutes and whole seconds below 60.
    function acceptable(digits, format) {
        var degrees = isLongitude ? "(0\\d\\d|1[0-7]\\d)" : "([0-8]\\d)"
        var patterns = [degrees + "°[0-5]\\d\\.\\d{3}", degrees + "\\.\\d{5}", degrees + "°[0-5]\\d'[0-5]\\d\\.\\d{2}"]
        return new RegExp("^" + patterns[format] + "$").test(digits)
    }
    function pad(number, digits) {
        var text = String(number)
        while (text.split(".")[0].length < digits)
            text = "0" + text
        return text
    }
    function isNegativeLetter(character) {
        return character === negativeLetter || character === (isLongitude ? "W" : "S")
    }

    // Shows a value text: its digits in the field, the mark of the notation and its hemisphere.
    function showValueText(text) {
        var markLength = curFormatIndex === 2 ? 3 : 2
        input.text = text.substring(0, text.length - markLength)
        letter = isNegativeLetter(text.charAt(text.length - 1)) ? negativeLetter : positiveLetter
        lastAccepted = input.displayText
    }
    function finish() {
        var text = input.displayText + markOf(curFormatIndex) + letter
        if (text !== valueText) {
            valueText = text
            editingFinish()
        }
    }
    function toggleHemisphere() {
        if (readOnly)
            return
        input.forceActiveFocus()
        letter = letter === positiveLetter ? negativeLetter : positiveLetter
        finish()
    }
    // The value text read as degrees, south and west negative.
    function degreesOf(text, format) {
        var negative = isNegativeLetter(text.charAt(text.length - 1))
        var parts = text.replace(/[^0-9.]+/g, " ").trim().split(" ").map(parseFloat)
        var value = format === 1 ? parts[0]
                  : parts[0] + (parts[1] || 0) / 60 + (format === 2 ? (parts[2] || 0) / 3600 : 0)
        if (isNaN(value))
            value = 0
        value = Math.min(value, limit)
        return negative ? -value : value
    }
    function toDouble() {
        return degreesOf(valueText, curFormatIndex)
    }
    function textOf(value, format) {
        var hemisphere = value >= 0 ? positiveLetter : negativeLetter
        var a = Math.abs(value)
        var degrees = Math.floor(a)
        if (format === 1)
            return pad(a.toFixed(5), degreeDigits) + "°" + hemisphere
        var fraction = isLongitude ? parseFloat((a - degrees).toFixed(5)) : a - degrees
        var minutes = fraction * 60
        if (format === 0) {
            if (parseFloat(minutes.toFixed(3)) >= 60) {
                degrees += 1
                minutes = 0
            }
            return pad(degrees, degreeDigits) + "°" + pad(minutes.toFixed(3), 2) + "'" + hemisphere
        }
        if (isLongitude)
            minutes = parseFloat(minutes.toFixed(5))
        var wholeMinutes = Math.floor(minutes + 1e-9)
        var seconds = Math.floor(((minutes - wholeMinutes) * 60 + 1e-9) * 100) / 100
        return pad(degrees, degreeDigits) + "°" + pad(wholeMinutes, 2) + "'" + pad(seconds.toFixed(2), 2) + "''" + hemisphere
    }

    onValueTextChanged: if (input.displayText + markOf(curFormatIndex) + letter !== valueText) showValueText(valueText)
    onCurFormatIndexChanged: {
        var value = degreesOf(valueText, shownFormat)
        shownFormat = curFormatIndex
        notationChanged = true
        input.inputMask = maskOf(curFormatIndex)
        valueText = textOf(value, curFormatIndex)
        showValueText(valueText)
    }
    onKeyboardVisibleChanged: KeyboardModel.isKeyboardVisible = keyboardVisible
    Component.onDestruction: if (keyboardVisible) KeyboardModel.isKeyboardVisible = false
    Component.onCompleted: {
        shownFormat = curFormatIndex
        input.inputMask = maskOf(curFormatIndex)
        showValueText(valueText)
    }

    TextInput {
        id: input
        objectName: "coordinateInput"
        anchors.left: parent.left
        anchors.right: suffix.left
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignRight
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 12 * sf
        color: styles.controls.colorText
        readOnly: root.readOnly
        // Typing is checked up to the cursor, with the digits after it read as 0: a typed prefix that
        // cannot start an acceptable value is taken back; one that can clears the digits after it
        // when they would make the value unacceptable (typing 1 over 085 gives 100, not 185).
        // (displayText follows textEdited, so the check runs on the display change an edit caused.)
        property bool edited: false
        onTextEdited: edited = true
        onDisplayTextChanged: {
            if (!edited)
                return
            edited = false
            if (root.acceptable(displayText, root.curFormatIndex)) {
                root.lastAccepted = displayText
                return
            }
            var position = cursorPosition
            var candidate = displayText.substring(0, position) + displayText.substring(position).replace(/[0-9]/g, "0")
            text = root.acceptable(candidate, root.curFormatIndex) ? candidate : root.lastAccepted
            root.lastAccepted = displayText
            cursorPosition = position
        }
        onEditingFinished: root.finish()
        onActiveFocusChanged: if (!activeFocus) root.finish()
        Keys.onEscapePressed: focus = false
    }
    Row {
        id: suffix
        anchors.right: parent.right
        anchors.rightMargin: 3
        anchors.verticalCenter: parent.verticalCenter
        Text {
            text: root.markOf(root.curFormatIndex)
            font: input.font
            color: styles.controls.colorText
        }
        Text {
            text: root.letter
            font: input.font
            color: styles.controls.colorText
            MouseArea {
                anchors.fill: parent
                enabled: !root.readOnly
                onClicked: root.toggleHemisphere()
            }
        }
    }
}
