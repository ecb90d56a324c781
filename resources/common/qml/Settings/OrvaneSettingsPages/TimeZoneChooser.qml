import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// The time zone chooser of the units page: regions and their cities from the identifiers of the
// time model, and UTC on its own to return to; "Apply" hands the chosen zone to the model, and the
// information strip says whether the zone was changed.
Rectangle {
    id: chooser
    property var timeModel: null
    readonly property var zoneIds: timeModel ? timeModel.timeZoneIds() : []
    readonly property string currentZone: timeModel ? timeModel.getCurrentTimeZone() : ""
    readonly property string chosenZone: regionList.currentIndex >= 0 && cityList.currentIndex >= 0
                                         ? cities.get(cityList.currentIndex).zone : ""
    // The zone asked for, until the model answers.
    property string pendingZone: ""

    color: styles.bottomWidget.colorBackground

    // "Region/City" as [region, city]; "UTC" as its own region; anything else is not offered.
    function zoneParts(id) {
        var parts = String(id).split("/")
        if (parts.length === 2)
            return parts
        return id === "UTC" ? ["UTC", "UTC"] : null
    }
    function showInfo(text) {
        if (typeof SettingsModel !== "undefined" && SettingsModel)
            SettingsModel.showInfo(text)
    }
    function apply() {
        var zone = chooser.chosenZone
        if (chooser.timeModel && chooser.timeModel.changeTimeZone(zone))
            chooser.pendingZone = zone
        else
            chooser.showInfo(qsTr("The time zone was not changed to %1").arg(zone))
    }
    function fillRegions() {
        regions.clear()
        var currentParts = zoneParts(currentZone)
        var seen = {}
        var current = -1
        for (var i = 0; i < zoneIds.length; ++i) {
            var parts = zoneParts(zoneIds[i])
            if (!parts || seen[parts[0]])
                continue
            seen[parts[0]] = true
            if (currentParts && parts[0] === currentParts[0])
                current = regions.count
            regions.append({ "name": parts[0] })
        }
        regionList.currentIndex = current
    }
    function fillCities() {
        cities.clear()
        if (regionList.currentIndex < 0)
            return
        var region = regions.get(regionList.currentIndex).name
        var current = -1
        for (var i = 0; i < zoneIds.length; ++i) {
            var parts = zoneParts(zoneIds[i])
            if (!parts || parts[0] !== region)
                continue
            if (zoneIds[i] === currentZone)
                current = cities.count
            // The identifiers write spaces as underscores ("Isle_of_Man").
            cities.append({ "name": parts[1].replace(/_/g, " "), "zone": String(zoneIds[i]) })
        }
        cityList.currentIndex = current
        if (current >= 0)
            cityList.list.positionViewAtIndex(current, ListView.Center)
    }

    Connections {
        target: chooser.timeModel
        ignoreUnknownSignals: true
        function onTimeZoneChangedSignal(success) {
            var failure = success ? "" : chooser.timeModel.zoneFailure()
            chooser.showInfo(success ? qsTr("The time zone is now %1").arg(chooser.pendingZone)
                                     : failure !== "" ? failure
                                                      : qsTr("The time zone was not changed to %1").arg(chooser.pendingZone))
            chooser.pendingZone = ""
        }
    }

    Component.onCompleted: {
        fillRegions()
        fillCities()
        chosenLabel.text = qsTr("Time Zone:") + " " + currentZone + " "
                           + (timeModel ? timeModel.getCurrentTimeZoneDescription() : "")
    }

    ListModel { id: regions }
    ListModel { id: cities }

    component ZoneList: Rectangle {
        id: zoneList
        property alias model: list.model
        property alias currentIndex: list.currentIndex
        property alias list: list
        signal picked(int index)
        border.width: 1
        border.color: styles.bottomWidget.colorControlBorder
        color: "transparent"
        ListView {
            id: list
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            highlightMoveDuration: 0
            highlight: Rectangle { color: styles.bottomWidget.colorControlBackgroundHighlighted }
            delegate: Item {
                id: row
                width: list.width
                height: Math.max(25 * sf, entry.implicitHeight)
                Text {
                    id: entry
                    x: 5
                    width: parent.width - 5
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: model.name
                    font.family: fontBold.name
                    font.pixelSize: 12 * sf
                    color: row.ListView.isCurrentItem ? styles.bottomWidget.colorControlTextHighlited
                                                  : styles.bottomWidget.colorControlText
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        list.currentIndex = index
                        zoneList.picked(index)
                    }
                }
            }
        }
    }

    SplitView {
        id: split
        // Qt 5.15's split view leaves its handle items behind when it is destroyed, but deletes
        // the handle of each list taken out of it.
        Component.onDestruction: {
            while (count > 0)
                takeItem(count - 1)
        }
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: chosenLabel.top
        anchors.margins: 10
        ZoneList {
            id: regionList
            objectName: "regionList"
            SplitView.preferredWidth: Math.max(200, split.width / 2)
            SplitView.minimumWidth: 200
            model: regions
            onCurrentIndexChanged: chooser.fillCities()
        }
        ZoneList {
            id: cityList
            objectName: "cityList"
            SplitView.minimumWidth: 200
            model: cities
            onPicked: chosenLabel.text = qsTr("Time Zone:") + " " + chooser.chosenZone + " "
                                         + (chooser.timeModel ? chooser.timeModel.getTimeZoneDescription(chooser.chosenZone) : "")
        }
    }
    LabelSelka {
        id: chosenLabel
        objectName: "chosenZoneLabel"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.bottom: buttons.top
        anchors.bottomMargin: 10
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 10
        ButtonSelka {
            objectName: "buttonApplyZone"
            width: 110 * sf
            text: qsTr("Apply")
            enabled: regionList.currentIndex >= 0 && cityList.currentIndex >= 0
            onClicked: {
                chooser.apply()
                chooser.visible = false
            }
        }
        ButtonSelka {
            objectName: "buttonCancelZone"
            width: 110 * sf
            text: qsTr("Cancel")
            onClicked: chooser.visible = false
        }
    }
}
