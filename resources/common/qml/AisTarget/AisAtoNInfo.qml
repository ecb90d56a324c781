import QtQuick 2.15

// The AIS panel's page of an aid to navigation, with the lines of its status page: movement of a
// mobile aid (page 5), or its racon, light and health (page 7).
AisInfoPage {
    objectName: "aisAtonInfo"

    readonly property int statusPage: number("page") ? targetData.page : -1
    function pageText() {
        if (statusPage === 5)
            return qsTr("Mobile AtoN, Movement")
        if (statusPage === 7)
            return qsTr("Light, Racon, Health")
        return statusPage < 0 ? noData : qsTr("Reserved")
    }

    fields: [
        { name: "aisAtonName", caption: qsTr("Name"), value: plain("name") },
        { name: "aisAtonBrg", caption: qsTr("BRG"), value: courseText("brg") },
        { name: "aisAtonDist", caption: qsTr("DIST"), value: distanceText("dist") },
        { name: "aisAtonNature", caption: qsTr("Nature"),
          value: has("virt") ? (targetData.virt ? qsTr("Virtual") : qsTr("Real")) : noData },
        { name: "aisAtonLat", caption: qsTr("LAT"), value: latText() },
        { name: "aisAtonLon", caption: qsTr("LON"), value: lonText() },
        { name: "aisAtonAcc", caption: qsTr("POS ACC"), value: accText() },
        { name: "aisAtonRaim", caption: qsTr("RAIM"), value: raimText() },
        { name: "aisAtonMmsi", caption: qsTr("MMSI"), value: mmsiText() },
        { name: "aisAtonType", caption: qsTr("Type"), value: plain("type") },
        { name: "aisAtonPage", caption: qsTr("Page"), value: pageText() },
        { name: "aisAtonDirection", caption: qsTr("Direction"), value: plain("dir"), shown: statusPage === 5 },
        { name: "aisAtonStatus", caption: qsTr("Status"), value: plain("mon"), shown: statusPage === 5 },
        { name: "aisAtonRacon", caption: qsTr("Racon"), value: plain("racon"), shown: statusPage === 7 },
        { name: "aisAtonLight", caption: qsTr("Light"), value: plain("light"), shown: statusPage === 7 },
        { name: "aisAtonHealth", caption: qsTr("Health"), value: plain("hlth"), shown: statusPage === 7 }
    ]
}
