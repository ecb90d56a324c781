import QtQuick 2.15

// The AIS panel's page of a base station.
AisInfoPage {
    objectName: "aisBaseStationInfo"
    heading: qsTr("Base station")
    fields: [
        { name: "aisBaseStationBrg", caption: qsTr("BRG"), value: courseText("brg") },
        { name: "aisBaseStationDist", caption: qsTr("DIST"), value: distanceText("dist") },
        { name: "aisBaseStationLat", caption: qsTr("LAT"), value: latText() },
        { name: "aisBaseStationLon", caption: qsTr("LON"), value: lonText() },
        { name: "aisBaseStationAcc", caption: qsTr("POS ACC"), value: accText() },
        { name: "aisBaseStationRaim", caption: qsTr("RAIM"), value: raimText() },
        { name: "aisBaseStationMmsi", caption: qsTr("MMSI"), value: mmsiText() },
        { name: "aisBaseStationCallSign", caption: qsTr("Call sign"), value: plain("callsign") }
    ]
}
