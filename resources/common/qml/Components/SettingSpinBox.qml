import QtQuick 2.15

// Spin box bound to one key of a settings store: shows the stored value, writes every committed value.
SpinBoxSelka {
    id: root
    property var source: null
    property var setting

    displayValue: source ? String(source.getSetting(setting)) : ""
    onValueChanged: if (source) source.setSetting(setting, value)

    Connections {
        target: root.source
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === root.setting)
                root.displayValue = Number(value).toFixed(root.decimals)
        }
    }
}
