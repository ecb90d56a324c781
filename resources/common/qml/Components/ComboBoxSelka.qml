import QtQuick 2.15
import QtQuick.Controls 2.15

// Drop-down list, optionally editable. Model items whose `enabled` is false cannot be chosen.
ComboBox {
    id: control
    property var textValidator: null
    property bool autoWidth: true
    // The open list's tallest height; a longer list scrolls.
    property real popupMaxHeight: 400 * sf

    implicitHeight: 24 * sf
    height: 24 * sf
    hoverEnabled: true
    opacity: enabled ? 1.0 : 0.5
    validator: textValidator

    function itemEnabled(index) {
        var item = null
        if (Array.isArray(model))
            item = model[index]
        else if (model && model.get)
            item = model.get(index)
        return !(item && typeof item === "object" && item.enabled === false)
    }
    function widestText() {
        var widest = 0
        for (var i = 0; i < count; ++i)
            widest = Math.max(widest, metrics.advanceWidth(textAt(i)))
        return widest
    }

    FontMetrics {
        id: metrics
        font.family: fontSemiBold.name
        font.bold: true
        font.pixelSize: 12 * sf
    }

    Component.onCompleted: {
        if (autoWidth && count > 0 && currentIndex >= 0)
            width = widestText() + 10 + indicator.width
    }

    contentItem: TextField {
        id: shownText
        text: control.editable ? control.editText : control.displayText
        readOnly: !control.editable
        enabled: true
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.family: fontSemiBold.name
        font.bold: true
        font.pixelSize: 12 * sf
        color: styles.controls.colorText
        validator: control.textValidator
        background: Item {}
        padding: 0
        onActiveFocusChanged: {
            if (!activeFocus) {
                control.popup.close()
                if (control.editable)
                    control.accepted()
            }
        }
        onTextEdited: if (control.editable) control.editText = text
        Keys.onReturnPressed: focus = false
        Keys.onEscapePressed: focus = false
        MouseArea {
            anchors.fill: parent
            enabled: !control.editable
            onClicked: {
                shownText.forceActiveFocus()
                control.popup.visible ? control.popup.close() : control.popup.open()
            }
        }
    }

    indicator: Item {
        x: control.width - width - (control.editable ? 0 : 2)
        width: control.editable ? control.height : 18 * sf
        height: control.height
        ImageColored {
            visible: !control.editable
            anchors.centerIn: parent
            width: 18 * sf
            height: 18 * sf
            source: "qrc:/common/images/Components/Day/Open_tree.png"
            color: styles.controls.colorComboboxArrow
        }
        Text {
            visible: control.editable
            anchors.centerIn: parent
            text: "⋁"
            font.pixelSize: 12 * sf
            color: styles.controls.colorAdditionalComponent
        }
        MouseArea {
            anchors.fill: parent
            onClicked: control.popup.visible ? control.popup.close() : control.popup.open()
        }
    }

    background: Rectangle {
        color: styles.controls.colorBackground
        border.width: control.hovered ? 1 : 0
        border.color: styles.controls.colorBorder
    }

    delegate: ItemDelegate {
        id: row
        width: control.width
        height: 20 * sf
        // The row's own height for the text: with the style's padding the line did not fit, and
        // an eliding text shows no line that does not fit.
        verticalPadding: 0
        horizontalPadding: 4 * sf
        enabled: control.itemEnabled(index)
        highlighted: control.highlightedIndex === index
        opacity: enabled ? 1.0 : 0.5
        contentItem: Text {
            text: control.textAt(index)
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: fontSemiBold.name
            font.bold: row.highlighted
            font.pixelSize: 12 * sf
            color: row.highlighted ? styles.controls.colorTextHighlighted : styles.controls.colorText
        }
        background: Rectangle {
            color: row.highlighted ? styles.controls.colorComboboxRowHighlighted
                                   : (index % 2 === 0 ? styles.controls.colorComboboxRowBackgroundSecond
                                                      : styles.controls.colorComboboxRowBackgroundFirst)
        }
    }

    popup: Popup {
        y: control.height - 1
        z: 1000
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight, control.popupMaxHeight)
        padding: 0
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }
}
