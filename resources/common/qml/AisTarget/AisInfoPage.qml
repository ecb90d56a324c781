import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// One page of the AIS target panel: the selected target's fields, read by updateData(), and the
// buttons to the targets table. A field whose key the model does not give reads "N/D". Names and
// call signs come from the targets' own reports and show as plain text. The fields stand in two
// columns where there is room, in one otherwise, and each caption goes above its value in a
// column too narrow for both side by side.
Item {
    id: page

    property var targetData: ({})
    // The fields shown, in order: { name, caption, value, shown (optional) }.
    property var fields: []
    property string heading: ""
    // The messages button of the vessel and SAR pages.
    property bool hasMessagesButton: false
    // Further controls below the fields.
    default property alias extra: extraColumn.data

    readonly property var model: typeof AisModel !== "undefined" ? AisModel : null
    readonly property var table: typeof TargetsTableModel !== "undefined" ? TargetsTableModel : null
    readonly property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    readonly property string noData: qsTr("N/D")
    readonly property real inner: width - 20 * sf
    readonly property real captionWidth: 90 * sf
    readonly property bool twoColumns: inner >= 492 * sf
    readonly property bool stacked: inner < 216 * sf
    readonly property real pairWidth: twoColumns ? (inner - 20 * sf) / 2 : inner

    function updateData() { targetData = model ? model.getSelectedTargetData() : ({}) }
    function has(key) { return targetData[key] !== undefined && targetData[key] !== null }
    function number(key) { return has(key) && typeof targetData[key] === "number" && !isNaN(targetData[key]) }
    function plain(key) { return has(key) && String(targetData[key]) !== "" ? String(targetData[key]) : noData }
    function courseText(key) { return number(key) ? Methods.toCourseFormat(targetData[key]) : noData }
    function speedText(key) {
        if (!number(key))
            return noData
        var value = targetData[key]
        return units ? units.checkVesselSpeedRead(value).toFixed(1) + " " + units.unitVesselSpeedLabel()
                     : value.toFixed(1) + " " + qsTr("kn")
    }
    function distanceText(key) {
        if (!number(key))
            return noData
        var value = targetData[key]
        return units ? units.checkDistanceRead(value).toFixed(2) + " " + units.unitDistanceLabel()
                     : value.toFixed(2) + " " + qsTr("NM")
    }
    function rotText() { return number("rot") ? targetData.rot.toFixed(1) + " °/min" : noData }
    function mmsiText() { return number("mmsi") ? Math.round(targetData.mmsi).toString() : noData }
    function latText() {
        var position = targetData.coords
        return position && position.isValid ? Methods.latString(position.latitude) : noData
    }
    function lonText() {
        var position = targetData.coords
        return position && position.isValid ? Methods.lonString(position.longitude) : noData
    }
    function accText() { return has("acc") ? (targetData.acc ? "≤10 m" : ">10 m") : noData }
    function raimText() { return has("raim") ? (targetData.raim ? qsTr("in use") : qsTr("not in use")) : noData }

    function openTable() {
        if (table)
            table.setMode(0)
        if (typeof sdkView !== "undefined" && sdkView)
            sdkView.basement.showBasementWidget("TargetsTableWidget", true)
    }
    function openDetailedInfo() {
        if (typeof sdkView !== "undefined" && sdkView)
            sdkView.basement.showBasementWidget("TargetsTableWidget", true)
        if (model)
            model.openTargetDetailedInfoPage()
    }
    function openMessages() {
        if (model && number("mmsi") && model.isAisAtonByMmsi(targetData.mmsi)) {
            openDetailedInfo()
            return
        }
        if (typeof sdkView !== "undefined" && sdkView)
            sdkView.basement.showBasementWidget("Settings", true)
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.changeNode("AisMessages")
    }

    ScrollColumn {
        objectName: page.objectName + "Scroll"
        anchors.fill: parent
        spacing: 6 * sf

        LabelSelka {
            visible: page.heading !== ""
            width: page.inner
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: OutsideText.shown(page.heading)
            color: styles.aisTargetWidget.colorHeadText
            font.pixelSize: 16 * sf
        }
        Grid {
            columns: page.twoColumns ? 2 : 1
            columnSpacing: 20 * sf
            rowSpacing: 4 * sf
            Repeater {
                model: page.fields
                delegate: Grid {
                    visible: modelData.shown !== false
                    columns: page.stacked ? 1 : 2
                    columnSpacing: 6 * sf
                    LabelSelka {
                        width: page.stacked ? page.pairWidth : page.captionWidth
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: modelData.caption
                        color: styles.aisTargetWidget.colorHeadText
                    }
                    LabelSelka {
                        objectName: modelData.name
                        width: page.stacked ? page.pairWidth : page.pairWidth - page.captionWidth - 6 * sf
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: OutsideText.shown(modelData.value)
                        color: styles.aisTargetWidget.colorMainText
                    }
                }
            }
        }
        Column {
            id: extraColumn
            spacing: 6 * sf
        }
        Flow {
            width: page.inner
            spacing: 10 * sf
            ButtonSelka {
                objectName: page.objectName + "TableButton"
                width: 100 * sf
                height: 24 * sf
                text: qsTr("Targets")
                onClicked: page.openTable()
            }
            ButtonSelka {
                objectName: page.objectName + "MoreButton"
                width: 100 * sf
                height: 24 * sf
                text: qsTr("more")
                onClicked: page.openDetailedInfo()
            }
            ButtonSelka {
                objectName: page.objectName + "MessagesButton"
                visible: page.hasMessagesButton && !!page.table && !!page.table.aisMessagesLogicEnabled
                enabled: page.has("msg") && !!page.targetData.msg
                width: 100 * sf
                height: 24 * sf
                text: qsTr("Messages")
                onClicked: page.openMessages()
            }
        }
    }
}
