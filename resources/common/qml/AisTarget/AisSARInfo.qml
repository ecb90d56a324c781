import QtQuick 2.15

// The AIS panel's page of a search and rescue aircraft.
AisInfoPage {
    objectName: "aisSarInfo"
    hasMessagesButton: true
    fields: [
        { name: "aisSarName", caption: qsTr("Name"), value: plain("name") },
        { name: "aisSarBrg", caption: qsTr("BRG"), value: courseText("brg") },
        { name: "aisSarDist", caption: qsTr("DIST"), value: distanceText("dist") },
        { name: "aisSarCog", caption: qsTr("COG"), value: courseText("cog") },
        { name: "aisSarSog", caption: qsTr("SOG"), value: speedText("sog") },
        { name: "aisSarLat", caption: qsTr("LAT"), value: latText() },
        { name: "aisSarLon", caption: qsTr("LON"), value: lonText() },
        { name: "aisSarAcc", caption: qsTr("POS ACC"), value: accText() },
        { name: "aisSarRaim", caption: qsTr("RAIM"), value: raimText() },
        { name: "aisSarAlt", caption: qsTr("ALT"), value: number("alt") ? targetData.alt.toFixed(1) + " m" : noData },
        { name: "aisSarSrc", caption: qsTr("SRC"),
          value: has("altSrc") ? (targetData.altSrc === 1 ? qsTr("GNSS") : qsTr("Barometric source")) : noData },
        { name: "aisSarMmsi", caption: qsTr("MMSI"), value: mmsiText() }
    ]
}
