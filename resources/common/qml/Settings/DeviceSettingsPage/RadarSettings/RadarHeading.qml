import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The head of a radar's "Primary settings": its interface type and its name, written on Enter.
Column {
    id: heading
    property Item page: null
    spacing: 6 * sf

    LabelSelka {
        objectName: "radarHardware"
        text: qsTr("Hardware: ") + (heading.page && heading.page.radar ? heading.page.radar.getEditingRadarHandlerTypeName() : "")
        font.bold: true
        font.pixelSize: 16 * sf
    }
    Row {
        spacing: 10 * sf
        LabelSelka { text: qsTr("Name"); anchors.verticalCenter: parent.verticalCenter }
        TextEditSelka {
            id: name
            objectName: "radarName"
            width: 240 * sf
            function load() { if (heading.page) text = String(heading.page.value(RadarSettings.DisplayedName) || "") }
            Component.onCompleted: load()
            onAccepted: if (heading.page) heading.page.write(RadarSettings.DisplayedName, text)
            Connections {
                target: heading.page
                function onReceived(key, value) { if (key === RadarSettings.DisplayedName) name.text = String(value) }
            }
        }
    }
}
