import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Settings/OrvaneSettingsControls"
import "qrc:/common/js/Methods.js" as Methods

// The "Ownship" page of the targets branch: what own ship's AIS transponder transmits, as the
// chart engine reports it back, beside the system's own data, so that the officer sees whether
// the transponder carries the right static and voyage data. "Send data to AIS device" sends them
// at once.
Item {
    id: page
    anchors.fill: parent

    readonly property var ais: typeof AisModel !== "undefined" ? AisModel : null
    readonly property var vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null
    readonly property var ship: typeof OwnShip !== "undefined" ? OwnShip : null
    readonly property var voyage: typeof VoyageModel !== "undefined" ? VoyageModel : null
    readonly property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    readonly property string noData: qsTr("N/D")

    // The transponder's report and the ship types, read when the page opens; the report again
    // every second.
    property var aisData: ({})
    property var shipTypes: ({})
    // The system's data, read when the page opens; position and motion follow own ship.
    property var systemData: ({})

    // One row: its parameter title, its key in both columns; headings span the row.
    readonly property var rows: [
        { title: qsTr("Callsign"), key: "callsign" },
        { title: qsTr("Name"), key: "name" },
        { title: qsTr("MMSI"), key: "mmsi" },
        { title: qsTr("IMO"), key: "imo" },
        { title: qsTr("POB"), key: "pob" },
        { title: qsTr("Destination"), key: "dest" },
        { title: qsTr("ETA (UTC)"), key: "timeArrival" },
        { title: qsTr("Nav status"), key: "navStatus" },
        { title: qsTr("Vessel type"), key: "shipType" },
        { title: qsTr("Maximum present static draught"), key: "draught" },
        { title: qsTr("Dimensions:"), heading: true },
        { title: qsTr("CCRP from bow"), key: "ccrpA" },
        { title: qsTr("CCRP from stern"), key: "ccrpB" },
        { title: qsTr("CCRP from port"), key: "ccrpC" },
        { title: qsTr("CCRP from starboard"), key: "ccrpD" },
        { title: qsTr("Navigational data:"), heading: true },
        { title: qsTr("Source"), key: "src" },
        { title: qsTr("LAT"), key: "lat" },
        { title: qsTr("LON"), key: "lon" },
        { title: qsTr("COG"), key: "cog" },
        { title: qsTr("SOG"), key: "sog" },
        { title: qsTr("HDG"), key: "hdg" },
        { title: qsTr("ROT"), key: "rot" }
    ]

    function present(value) { return value !== undefined && value !== null && value !== "" }
    function isNumber(value) { return present(value) && !isNaN(Number(value)) }
    function metres(value) { return isNumber(value) ? Number(value).toFixed(1) + " " + qsTr("m") : noData }
    function course(value) { return isNumber(value) ? Methods.toCourseFormat(Number(value)) : noData }
    function speed(value) {
        if (!isNumber(value))
            return noData
        var converted = units ? units.checkVesselSpeedRead(Number(value)) : Number(value)
        return Number(converted).toFixed(1) + " " + (units ? units.unitVesselSpeedLabel() : qsTr("kn"))
    }
    function rateOfTurn(value) { return isNumber(value) ? Number(value).toFixed(1) + qsTr("°/min") : noData }
    function latitude(value) { return isNumber(value) ? (units ? units.latToString(value) : String(value)) : noData }
    function longitude(value) { return isNumber(value) ? (units ? units.lonToString(value) : String(value)) : noData }
    function statusText(code) {
        if (!isNumber(code) || !ais)
            return noData
        var text = ais.getNavigationalStatusString(Number(code))
        return text !== "" ? text : noData
    }
    function typeText(code) {
        return isNumber(code) && present(shipTypes[String(Number(code))]) ? shipTypes[String(Number(code))] : noData
    }
    // A value of either column as the row shows it.
    function cellText(data, key) {
        var value = data[key]
        switch (key) {
        case "pob": return isNumber(value) ? String(value) : noData
        case "navStatus": return statusText(value)
        case "shipType": return typeText(value)
        case "draught":
        case "ccrpA":
        case "ccrpB":
        case "ccrpC":
        case "ccrpD": return metres(value)
        case "lat": return latitude(value)
        case "lon": return longitude(value)
        case "cog":
        case "hdg": return course(value)
        case "sog": return speed(value)
        case "rot": return rateOfTurn(value)
        default: return present(value) ? String(value) : noData
        }
    }
    function aisText(key) { return key === "pob" ? noData : cellText(aisData, key) }
    function systemText(key) { return cellText(systemData, key) }

    function readAis() { aisData = ais ? ais.getAisOwnshipData() : ({}) }
    function setting(key) { return vessel ? vessel.getSetting(key) : undefined }
    // Identity numbers of 0 or none are not given.
    function identity(value) { return isNumber(value) && Number(value) !== 0 ? String(value) : undefined }
    // Own ship's values, each "not given" value (99999, or 361 for courses) left out.
    function readShip(data) {
        if (!ship)
            return
        var position = ship.position()
        if (position && position.latitude !== 99999.0 && position.longitude !== 99999.0 && position.isValid) {
            data.lat = position.latitude
            data.lon = position.longitude
        } else {
            delete data.lat
            delete data.lon
        }
        var motion = { cog: [ship.cog(), 361.0], hdg: [ship.hdg(), 361.0], sog: [ship.sog(), 99999.0],
                       rot: [ship.rot(), 99999.0] }
        for (var key in motion) {
            if (isNumber(motion[key][0]) && motion[key][0] !== motion[key][1])
                data[key] = motion[key][0]
            else
                delete data[key]
        }
    }
    function readVoyage(data) {
        if (!voyage)
            return
        data.dest = voyage.destination()
        data.timeArrival = voyage.etaTime()
    }
    function readSystem() {
        var data = {
            callsign: setting(VesselSettings.CALL_SIGN),
            name: setting(VesselSettings.SHIP_NAME),
            mmsi: identity(setting(VesselSettings.MMSI)),
            imo: identity(setting(VesselSettings.IMO)),
            pob: setting(VesselSettings.PEOPLE_ON_BOARD),
            navStatus: setting(VesselSettings.NAVIGATION_STATUS),
            shipType: setting(VesselSettings.SHIP_TYPE),
            draught: setting(VesselSettings.VESSEL_DRAUGHT_CURRENT),
            ccrpA: setting(VesselSettings.VESSEL_CCRP_A),
            ccrpB: setting(VesselSettings.VESSEL_CCRP_B),
            ccrpC: setting(VesselSettings.VESSEL_CCRP_C),
            ccrpD: setting(VesselSettings.VESSEL_CCRP_D)
        }
        readShip(data)
        readVoyage(data)
        systemData = data
    }
    function refreshShip() {
        var data = Object.assign({}, systemData)
        readShip(data)
        systemData = data
    }
    function refreshVoyage() {
        var data = Object.assign({}, systemData)
        readVoyage(data)
        systemData = data
    }

    Component.onCompleted: {
        shipTypes = ais ? ais.getVisibleShipTypes() : ({})
        readSystem()
        readAis()
    }

    Timer {
        objectName: "aisRefresh"
        interval: 1000
        repeat: true
        running: page.visible
        onTriggered: page.readAis()
    }
    Connections {
        target: page.ship
        ignoreUnknownSignals: true
        function onPositionChanged() { page.refreshShip() }
        function onCogChanged() { page.refreshShip() }
        function onSogChanged() { page.refreshShip() }
        function onHdgChanged() { page.refreshShip() }
        function onRotChanged() { page.refreshShip() }
    }
    Connections {
        target: page.voyage
        ignoreUnknownSignals: true
        function onVoyageParametersChanged() { page.refreshVoyage() }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        anchors.margins: 10 * sf
        contentHeight: content.height
        clip: true

        Column {
            id: content
            width: parent.width
            spacing: 4 * sf

            ButtonSelka {
                objectName: "buttonSendToAis"
                text: qsTr("Send data to AIS device")
                onClicked: if (page.ais) page.ais.sendDataToAisDevices()
            }

            Row {
                LabelSelka { width: 260 * sf; text: ""; font.bold: true }
                LabelSelka { width: 200 * sf; text: qsTr("AIS transmits"); font.bold: true }
                LabelSelka { width: 200 * sf; text: qsTr("System data"); font.bold: true }
            }
            Repeater {
                model: page.rows
                delegate: Row {
                    LabelSelka {
                        width: 260 * sf
                        text: modelData.title
                        font.bold: !!modelData.heading
                    }
                    LabelSelka {
                        objectName: modelData.heading ? "" : "ais_" + modelData.key
                        visible: !modelData.heading
                        width: 200 * sf
                        text: modelData.heading ? "" : page.aisText(modelData.key)
                    }
                    LabelSelka {
                        objectName: modelData.heading ? "" : "system_" + modelData.key
                        visible: !modelData.heading
                        width: 200 * sf
                        text: modelData.heading ? "" : page.systemText(modelData.key)
                    }
                }
            }

            Row {
                spacing: 40 * sf
                Repeater {
                    model: [
                        { title: qsTr("Dimensions from AIS device"), data: "ais" },
                        { title: qsTr("System dimensions"), data: "system" }
                    ]
                    delegate: Column {
                        readonly property var values: modelData.data === "ais" ? page.aisData : page.systemData
                        function side(key) { return page.isNumber(values[key]) ? Number(values[key]) : 0 }
                        function label(key) {
                            return page.isNumber(values[key]) ? Number(values[key]).toFixed(1) : qsTr("N/D")
                        }
                        spacing: 4 * sf
                        LabelSelka { text: modelData.title; font.bold: true }
                        Row {
                            spacing: 10 * sf
                            VesselPlan {
                                toBow: side("ccrpA")
                                toStern: side("ccrpB")
                                toPort: side("ccrpC")
                                toStarboard: side("ccrpD")
                            }
                            Column {
                                LabelSelka {
                                    objectName: modelData.data + "PlanA"
                                    text: qsTr("A") + ": " + label("ccrpA")
                                }
                                LabelSelka { text: qsTr("B") + ": " + label("ccrpB") }
                                LabelSelka { text: qsTr("C") + ": " + label("ccrpC") }
                                LabelSelka { text: qsTr("D") + ": " + label("ccrpD") }
                            }
                        }
                    }
                }
            }
        }
    }
}
