import QtQuick 2.15
import QtQuick.Controls 2.15

// Number entry with minus and plus buttons, shared by `SpinBoxSelka` (clamps at its limits) and
// `SpinBoxLoopSelka` (wraps around, for angles). `value` changes only on a commit.
Rectangle {
    id: root
    property bool loop: false
    property int decimals: 1
    property real from: 0
    property real to: 1
    property real step: 1
    property real controlStep: 0.1
    // The value shown; the initial one stands for "none yet" and leaves the box blank.
    // (A literal: a binding to noValue would change the value once while the box is built.)
    property real value: -10000000
    readonly property real noValue: -10000000
    property bool editable: true
    property var validator: NumberValidator {
        decimals: root.decimals
        from: root.from
        to: root.to
    }
    // A number typed past an end is committed as typed, for the owner's model to judge and refuse
    // in its own words (a port the model checks); the buttons and the wheel stay within the range.
    property bool keepsTypedNumber: false
    property bool wheelEnabled: true
    property alias displayValue: input.text
    property alias inputFocus: input.focus
    property bool boldText: true
    readonly property bool textBlank: isBlank(input.text)
    // What the owner shows for a value that is not known (a reading that failed), as figures not
    // known read elsewhere: not marked as a wrong entry, and the buttons and the wheel step nothing
    // from it (a step from a blank goes from an end of the range). A number typed over it is taken.
    readonly property string notKnownText: qsTr("N/D")
    readonly property bool showsNotKnown: input.text === notKnownText
    property color pressedColor: styles.controls.colorBtnBackgroundPressed
    property color pressedSignColor: styles.controls.colorTextHighlighted

    // Wide enough to show its longest value whole between the buttons.
    implicitWidth: Math.max(70 * sf, 2 * implicitHeight + widestValue.advanceWidth + 6 * sf)
    implicitHeight: 24 * sf
    color: styles.controls.colorBackground
    border.width: area.containsMouse ? 1 : 0
    border.color: styles.controls.colorBorder
    opacity: enabled ? 1.0 : 0.3

    function isBlank(text) {
        return text === "" || text === "." || text === "+" || text === "-"
    }
    // (A negative zero, -0.04 to one decimal, is zero.)
    function roundToDecimals(number) {
        return parseFloat(Number(number).toFixed(decimals)) + 0
    }
    // A wrapping box goes round as many whole turns as it takes to come into the range (a course
    // of 999 is 279.0): a turn is the range and one step of the last decimal (0 to 359.9: 360).
    function wrapped(number) {
        var turn = to - from + Math.pow(10, -decimals)
        var within = from + ((number - from) % turn + turn) % turn
        return roundToDecimals(within)
    }
    function limited(number, typed) {
        if (loop)
            return wrapped(number)
        if (typed && keepsTypedNumber)
            return number
        return Math.min(Math.max(number, from), to)
    }
    function formatted(number) {
        return Number(loop ? number : Math.min(Math.max(number, from), to)).toFixed(decimals)
    }
    // Takes a number to `decimals` decimals, keeps it in range (unless the officer typed it into a
    // box that keeps typed numbers), shows it and makes it the value. No number, or none that is
    // finite, changes nothing: the box shows again what it showed before, and where the officer
    // had emptied it or typed no number, says so beside it. (An emptied box committed 0, or the
    // bottom of its range: a CPA or TCPA limit of 0 raised no alarm for a collision course.)
    function take(number, typed) {
        var taken = isNaN(number) ? NaN : limited(roundToDecimals(number), typed)
        if (!isFinite(taken)) {
            if (typed && input.text !== keptText)
                validator.sayNothingChanged(input, input.text)
            input.text = keptText
            return
        }
        input.text = Number(taken).toFixed(decimals)
        keptText = input.text
        value = taken
    }
    // A number, or a text read as the officer's entry is.
    function commitText(text) {
        take(typeof text === "number" ? text : validator.numberOf(text), false)
    }
    function commit() {
        take(validator.numberOf(input.text), true)
    }
    // A step goes from the number shown, or from the value the box keeps where the officer emptied
    // it or typed no number (such a step went from the bottom of the range). A box with neither
    // starts at the nearer end of the range (from, or to for a downward step), so that either button
    // gives a number at once; one showing a value not known steps nothing.
    function stepBy(delta) {
        if (showsNotKnown)
            return
        var shown = validator.numberOf(input.text)
        if (isNaN(shown))
            shown = validator.numberOf(keptText)
        if (isNaN(shown))
            take(delta >= 0 ? from : to, false)
        else
            take(roundToDecimals(shown + delta), false)
    }
    // A value given from outside is what the box shows; typing shows itself until the commit. The
    // value a box is built with is not shown over its displayValue (a box may start blank on
    // purpose): give it after completion, or as the displayValue.
    function showValue() {
        // A text that already reads this value (typed, or set with it) stays as it is.
        if (!built || value === noValue || input.activeFocus || validator.numberOf(input.text) === value)
            return
        var shown = formatted(value)
        if (input.text !== shown)
            input.text = shown
    }
    onValueChanged: showValue()

    property bool built: false
    // What the box showed before the officer's entry, shown again when the entry is no number.
    property string keptText: ""
    Component.onCompleted: {
        var given = validator.numberOf(input.text)
        if (!isNaN(given))
            input.text = formatted(given)
        keptText = input.text
        built = true
    }

    TextMetrics {
        id: widestValue
        font: input.font
        text: {
            var low = Number(root.from).toFixed(root.decimals)
            var high = Number(root.to).toFixed(root.decimals)
            return high.length >= low.length ? high : low
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: input.forceActiveFocus()
        // The wheel steps only the box the officer has clicked into; over any other box it scrolls
        // the page around it, as a turn meant for the page would change a number he is not watching.
        onWheel: {
            if (!input.activeFocus || !root.wheelEnabled || (!root.editable && !root.loop) || root.showsNotKnown) {
                wheel.accepted = false
                return
            }
            if (root.textBlank)
                input.text = "0"
            var fine = (wheel.modifiers & Qt.ControlModifier) || (wheel.buttons & Qt.RightButton)
            var amount = fine ? root.controlStep : root.step
            root.stepBy(wheel.angleDelta.y > 0 ? amount : -amount)
        }
    }
    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: minus.visible ? minus.width : 0
        anchors.rightMargin: plus.visible ? plus.width : 0
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.family: fontSemiBold.name
        font.bold: root.boldText
        font.pixelSize: 12 * sf
        // A text that is no number (a letter, a group separator) is marked until the commit refuses it.
        color: acceptableInput || root.textBlank || root.showsNotKnown ? styles.controls.colorText : "#C11C1C"
        selectionColor: "#21be2b"
        selectedTextColor: "white"
        selectByMouse: true
        readOnly: !root.editable
        validator: root.validator
        clip: true
        onActiveFocusChanged: if (!activeFocus) root.commit()
        // A text the owner gives is the one kept; the officer's typing is not, until it commits.
        onTextChanged: if (!activeFocus) root.keptText = text
        Keys.onPressed: {
            if (event.text === "0" && text === "00") {
                remove(0, 1)
            } else if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return || event.key === Qt.Key_Escape) {
                event.accepted = true
                root.commit()
                focus = false
            }
        }
    }
    SpinBoxSignButton {
        id: minus
        objectName: "minusButton"
        anchors.left: parent.left
        sign: "-"
        width: root.height
        height: root.height
        bordered: root.loop
        pressedColor: root.pressedColor
        pressedSignColor: root.pressedSignColor
        visible: root.editable || root.loop
        enabled: !root.showsNotKnown
                 && (root.textBlank || root.loop || root.displayValue !== Number(root.from).toFixed(root.decimals))
        onStep: root.stepBy(-(fine ? root.controlStep : root.step))
    }
    SpinBoxSignButton {
        id: plus
        objectName: "plusButton"
        anchors.right: parent.right
        sign: "+"
        width: root.height
        height: root.height
        bordered: root.loop
        pressedColor: root.pressedColor
        pressedSignColor: root.pressedSignColor
        visible: root.editable || root.loop
        enabled: !root.showsNotKnown
                 && (root.textBlank || root.loop || root.displayValue !== Number(root.to).toFixed(root.decimals))
        onStep: root.stepBy(fine ? root.controlStep : root.step)
    }

    ToolTip {
        text: qsTr("Press right mouse button or Ctrl to input decimal part")
        visible: area.containsMouse && root.decimals !== 0
        delay: Qt.styleHints.mousePressAndHoldInterval
    }
}
