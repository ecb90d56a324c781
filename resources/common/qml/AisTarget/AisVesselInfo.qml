import QtQuick 2.15
import "qrc:/common/qml/Components"

// The AIS panel's page of a vessel or an AIS-SART, AIS MOB or EPIRB-AIS device.
AisInfoPage {
    id: page
    objectName: "aisVesselInfo"
    hasMessagesButton: true

    signal rendezvousRequested()

    fields: [
        { name: "aisVesselName", caption: qsTr("Name"), value: plain("name") },
        { name: "aisVesselCpa", caption: qsTr("CPA"), value: number("cpa") ? distanceText("cpa") : plain("cpa") },
        { name: "aisVesselTcpa", caption: qsTr("TCPA"), value: plain("tcpa") },
        { name: "aisVesselBrg", caption: qsTr("BRG"), value: courseText("brg") },
        { name: "aisVesselDist", caption: qsTr("DIST"), value: distanceText("dist") },
        { name: "aisVesselCog", caption: qsTr("COG"), value: courseText("cog") },
        { name: "aisVesselSog", caption: qsTr("SOG"), value: speedText("sog") },
        { name: "aisVesselLat", caption: qsTr("LAT"), value: latText() },
        { name: "aisVesselLon", caption: qsTr("LON"), value: lonText() },
        { name: "aisVesselHdg", caption: qsTr("HDG"), value: courseText("hdg") },
        { name: "aisVesselRot", caption: qsTr("ROT"), value: rotText() },
        { name: "aisVesselAcc", caption: qsTr("POS ACC"), value: accText() },
        { name: "aisVesselRaim", caption: qsTr("RAIM"), value: raimText() },
        { name: "aisVesselMmsi", caption: qsTr("MMSI"), value: mmsiText() },
        { name: "aisVesselCallSign", caption: qsTr("Call sign"), value: plain("callsign") },
        { name: "aisVesselStatus", caption: has("stsnam") ? targetData.stsnam + ":" : "", value: plain("sts") }
    ]

    ButtonSelka {
        id: rdsButton
        objectName: "aisRdsButton"
        visible: false
        width: 100 * sf
        height: 24 * sf
        text: "RDS"
        onClicked: page.rendezvousRequested()
        Connections {
            target: page.model
            ignoreUnknownSignals: true
            function onRendezvousInfoReceived(founded) { rdsButton.visible = founded }
        }
    }
}
