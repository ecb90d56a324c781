import QtQuick 2.15
import QtQuick.Controls 2.15

// Labelled slider with a value field.
Item {
    id: root
    property string text: ""
    property real from: 0
    property real to: 100
    property bool live: false
    property bool showValue: true
    property string units: ""
    property real value: 0
    property int dec: 0
    // Values the handle moves to (any value when 0).
    property alias stepSize: slider.stepSize
    property color textColor: styles.bottomWidget.colorText
    property color valueColor: styles.controls.colorText
    property color backgroundColor: styles.bottomWidget.colorCheckBoxBackground
    property color handlerColor: styles.bottomWidget.colorSliderHandler
    property color handlerColorUnavailable: styles.bottomWidget.colorSliderHandlerUnavailable
    property real textSize: 12
    readonly property string valueText: Number(value).toFixed(dec)
    signal valueModified()

    implicitWidth: 300
    implicitHeight: header.height + slider.height
    opacity: enabled ? 1.0 : 0.5

    // Takes a number, or a text read as the officer's entry is, to `dec` decimals and into the
    // range; a text that is no number, an empty one among them, changes nothing. Tells whether the
    // value was taken.
    function setValue(text) {
        var number = typeof text === "number" ? text : valueInput.validator.numberOf(text)
        if (isNaN(number))
            return false
        value = Math.min(Math.max(parseFloat(Number(number).toFixed(dec)) + 0, from), to)
        if (live)
            valueModified()
        return true
    }

    Item {
        id: header
        width: parent.width
        height: 20 * sf
        Text {
            anchors.left: parent.left
            anchors.right: valueField.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            elide: Text.ElideRight
            font.family: fontBold.name
            font.bold: true
            font.pixelSize: root.textSize * sf
            color: root.textColor
        }
        Rectangle {
            id: valueField
            anchors.right: parent.right
            width: 50
            height: parent.height
            visible: root.showValue
            color: styles.controls.colorBackground
            Row {
                anchors.centerIn: parent
                TextInput {
                    id: valueInput
                    text: root.valueText
                    font.family: fontSemiBold.name
                    font.pixelSize: root.textSize * sf
                    // A text that is no number (and no mere start of one) is marked until the
                    // commit refuses it.
                    color: acceptableInput || /^[+-]?\.?$/.test(text) ? root.valueColor : "#C11C1C"
                    validator: NumberValidator {
                        decimals: root.dec
                        from: root.from
                        to: root.to
                    }
                    Keys.onPressed: {
                        if (event.text === "0" && text === "00") {
                            remove(0, 1)
                        } else if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return
                                   || event.key === Qt.Key_Escape) {
                            event.accepted = true
                            if (root.setValue(text)) {
                                if (!root.live)
                                    root.valueModified()
                            } else if (text !== root.valueText) {
                                validator.sayNothingChanged(valueInput, text)
                            }
                            // A number past an end shows the end it came to, also where the
                            // value was at that end already; no number shows the value again.
                            text = Qt.binding(function() { return root.valueText })
                            focus = false
                        }
                    }
                }
                Text {
                    text: root.units
                    font.family: fontSemiBold.name
                    font.pixelSize: root.textSize * sf
                    color: root.valueColor
                }
            }
        }
    }
    Slider {
        id: slider
        anchors.top: header.bottom
        width: parent.width
        height: 12 * sf
        from: root.from
        to: root.to
        value: root.value
        live: true
        onMoved: root.setValue(value)
        onPressedChanged: if (!pressed && !root.live) root.valueModified()
        background: Rectangle {
            y: (slider.height - height) / 2
            width: slider.width
            height: slider.height / 2
            radius: height / 2
            color: root.backgroundColor
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: root.enabled ? root.handlerColor : root.handlerColorUnavailable
            }
        }
        handle: Rectangle {
            x: slider.visualPosition * (slider.width - width)
            y: (slider.height - height) / 2
            width: slider.height * 1.5
            height: width
            radius: width / 2
            color: root.enabled ? root.handlerColor : root.handlerColorUnavailable
        }
    }
}
