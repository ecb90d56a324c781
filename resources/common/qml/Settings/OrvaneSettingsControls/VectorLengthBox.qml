import QtQuick 2.15
import "qrc:/common/qml/Components"

// A choice among lengths in seconds, bound to one chart setting. A stored value that the list does
// not hold is replaced by `fallback` when one is given.
Row {
    id: root
    property alias caption: label.text
    property var source: null
    property var setting
    property var values: []
    property var fallback: undefined
    readonly property alias box: combo

    spacing: 10 * sf

    function stored() { return source ? Number(source.getSetting(setting)) : 0 }
    // Shows the stored value, replacing one that is not offered.
    function sync() {
        var index = indexOf(values, stored())
        if (index < 0 && fallback !== undefined && source) {
            source.setSetting(setting, fallback)
            index = indexOf(values, fallback)
        }
        combo.currentIndex = index
    }
    function indexOf(list, value) {
        for (var i = 0; i < list.length; ++i) {
            if (list[i] === Number(value))
                return i
        }
        return -1
    }

    onValuesChanged: sync()
    Component.onCompleted: sync()

    LabelSelka {
        id: label
        width: 170 * sf
        anchors.verticalCenter: parent.verticalCenter
    }
    ComboBoxSelka {
        id: combo
        objectName: root.objectName + "Box"
        autoWidth: false
        width: 110 * sf
        textRole: "text"
        model: {
            var entries = []
            for (var i = 0; i < root.values.length; ++i)
                entries.push({ text: stepText(root.values[i]), value: root.values[i] })
            return entries
        }
        onActivated: if (root.source) root.source.setSetting(root.setting, root.values[index])

        function stepText(seconds) {
            if (seconds === 0)
                return "0"
            if (seconds < 60)
                return seconds + qsTr(" s")
            if (seconds < 3600)
                return Math.round(seconds / 60) + qsTr(" min")
            var hours = Math.floor(seconds / 3600)
            var rest = Math.round((seconds - hours * 3600) / 60)
            return hours + qsTr(" h") + (rest > 0 ? " " + rest + qsTr(" min") : "")
        }
    }
    Connections {
        target: root.source
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === root.setting)
                root.sync()
        }
    }
}
