import QtQuick 2.15

// Check box bound to one key of a settings store.
CheckBoxSelka {
    id: root
    property var source: null
    property var setting

    ignoreClick: true
    checked: source ? Boolean(source.getSetting(setting)) : false
    onClicked: {
        checked = !checked
        if (source)
            source.setSetting(setting, checked)
    }

    Connections {
        target: root.source
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === root.setting)
                root.checked = Boolean(value)
        }
    }
}
