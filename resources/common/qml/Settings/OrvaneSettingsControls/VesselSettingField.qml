import QtQuick 2.15
import "qrc:/common/qml/Components"

// A caption and a number box bound to one vessel setting. `read` turns the stored value into the
// shown unit, `write` the entered value back; every committed value is stored.
Row {
    id: root
    property var vessel: null
    property int setting: -1
    property alias caption: label.text
    property alias box: spin
    property string unit: ""
    property real from: 0
    property real to: 999
    property real step: 0.1
    property int decimals: 1
    property real captionWidth: 190 * sf
    property var read: function(value) { return value }
    property var write: function(value) { return value }

    spacing: 8 * sf
    // A caption of two lines is taller than the box: the row makes room for it.
    height: Math.max(spin.height, label.contentHeight)

    function stored() {
        var value = vessel ? Number(vessel.getSetting(setting)) : NaN
        return isNaN(value) ? "" : Number(read(value)).toFixed(decimals)
    }
    function refresh() {
        spin.displayValue = stored()
    }

    LabelSelka {
        id: label
        width: root.captionWidth
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        textFormat: Text.RichText
    }
    SpinBoxSelka {
        id: spin
        objectName: root.objectName + "Box"
        from: root.from
        to: root.to
        step: root.step
        controlStep: root.step
        decimals: root.decimals
        displayValue: root.stored()
        onValueChanged: if (root.vessel) root.vessel.setSetting(root.setting, root.write(value))
    }
    LabelSelka {
        visible: root.unit !== ""
        anchors.verticalCenter: parent.verticalCenter
        text: root.unit
    }

    Connections {
        target: root.vessel
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === root.setting && !spin.inputFocus)
                root.refresh()
        }
    }
}
