import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// The rendezvous page of the AIS panel: the last solution found, loaded when it is announced.
// A solution not found, or "Back", returns the panel to its first page.
Item {
    id: page
    objectName: "aisRendezvousInfo"

    readonly property var model: typeof AisModel !== "undefined" ? AisModel : null
    readonly property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    property var info: ({})
    readonly property string noData: qsTr("N/D")

    signal back()

    function number(key) { return typeof info[key] === "number" && !isNaN(info[key]) }
    function distanceText() {
        if (!number("CPA"))
            return noData
        return units ? units.checkDistanceRead(info.CPA).toFixed(2) + " " + units.unitDistanceLabel()
                     : info.CPA.toFixed(2) + " " + qsTr("NM")
    }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onRendezvousInfoReceived(founded) {
            if (founded)
                page.info = page.model.getRendezvousInfo()
            else
                page.back()
        }
    }

    Column {
        anchors { fill: parent; margins: 10 * sf }
        spacing: 6 * sf
        LabelSelka {
            objectName: "aisRendezvousTitle"
            textFormat: Text.PlainText
            color: styles.aisTargetWidget.colorHeadText
            text: qsTr("Target rendezvous point: ") + (page.info.SHIP_NAME ? OutsideText.shown(page.info.SHIP_NAME) : page.noData)
            font.pixelSize: 16 * sf
        }
        Row {
            spacing: 10 * sf
            Grid {
                columns: 2
                columnSpacing: 20 * sf
                rowSpacing: 4 * sf
                LabelSelka { color: styles.aisTargetWidget.colorMainText; text: qsTr("LAT") }
                LabelSelka { color: styles.aisTargetWidget.colorMainText; objectName: "aisRendezvousLat"; text: page.number("LAT") ? Methods.latString(page.info.LAT) : page.noData }
                LabelSelka { color: styles.aisTargetWidget.colorMainText; text: qsTr("LON") }
                LabelSelka { color: styles.aisTargetWidget.colorMainText; objectName: "aisRendezvousLon"; text: page.number("LON") ? Methods.lonString(page.info.LON) : page.noData }
            }
            ButtonSelka {
                objectName: "aisRendezvousLocate"
                width: 30 * sf
                height: 24 * sf
                text: "⌖"
                onClicked: if (page.model) page.model.centerToRendezvous()
            }
        }
        Grid {
            columns: 2
            columnSpacing: 20 * sf
            rowSpacing: 4 * sf
            LabelSelka { color: styles.aisTargetWidget.colorMainText; text: qsTr("Distance to rendezvous") }
            LabelSelka { color: styles.aisTargetWidget.colorMainText; objectName: "aisRendezvousDistance"; text: page.distanceText() }
            LabelSelka { color: styles.aisTargetWidget.colorMainText; text: qsTr("Time to rendezvous") }
            LabelSelka { color: styles.aisTargetWidget.colorMainText; objectName: "aisRendezvousTimeToGo"; text: page.info.TCPA ? page.info.TCPA : page.noData }
            LabelSelka { color: styles.aisTargetWidget.colorMainText; text: qsTr("Rendezvous time") }
            LabelSelka { color: styles.aisTargetWidget.colorMainText; objectName: "aisRendezvousTime"; text: page.info.DateTime ? page.info.DateTime : page.noData }
        }
        LabelSelka {
            objectName: "aisRendezvousWarning"
            visible: page.info.HAS_WARNING === true
            text: qsTr("The rendezvous point is in an unsafe area")
            color: styles.alertMostDangerousWidget.colorAlarmBlink
        }
    }
    ButtonSelka {
        objectName: "aisRendezvousBack"
        anchors { left: parent.left; bottom: parent.bottom; margins: 10 * sf }
        width: 100 * sf
        height: 24 * sf
        text: qsTr("Back")
        onClicked: page.back()
    }
}
