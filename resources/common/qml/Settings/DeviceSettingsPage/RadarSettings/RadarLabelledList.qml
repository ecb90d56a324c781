import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// A caption over a list of choices of one radar key (`RadarKeyList`).
Column {
    property alias panel: list.panel
    property alias key: list.key
    property alias listKey: list.listKey
    property alias radarList: list.radarList
    property alias text: label.text
    property alias list: list
    spacing: 2 * sf
    LabelSelka { id: label }
    RadarKeyList { id: list; width: 200 * sf }
}
