import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The "Registration" page: own ship's identity and voyage status as the data server sends them to
// the AIS transponders. Each entry is saved when it is acceptable, on Return or when it loses the
// focus; only the master workstation sets them.
Flickable {
    id: page
    anchors.fill: parent
    // A panel at its lowest shows a part of the page: it scrolls, and the bar shows there is more.
    QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: Math.max(height, registrationContent.height + 20 * sf)

    readonly property var vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null
    readonly property var ais: typeof AisModel !== "undefined" ? AisModel : null
    readonly property bool master: typeof MasterSlaveHandler !== "undefined" && MasterSlaveHandler !== null
                                   && Boolean(MasterSlaveHandler.isMaster)
    property bool filling: true

    function setting(key) { return vessel ? vessel.getSetting(key) : undefined }
    function save(key, value) { if (vessel) vessel.setSetting(key, value) }
    // The check digit of an IMO number: the first six digits weighted 7 to 2, summed, modulo 10.
    function imoValid(text) {
        if (!/^[0-9]{7}$/.test(text))
            return false
        var sum = 0
        for (var i = 0; i < 6; ++i)
            sum += Number(text[i]) * (7 - i)
        return sum % 10 === Number(text[6])
    }
    function numberText(value) { return value && Number(value) !== 0 ? String(value) : "" }
    function navigationalStatuses() {
        var list = []
        for (var code = 0; ais && code < 20; ++code) {
            var text = ais.getNavigationalStatusString(code)
            if (text === "")
                break
            list.push({ text: text, value: code })
        }
        return list
    }
    function shipTypes() {
        var types = ais ? ais.getVisibleShipTypes() : ({})
        var list = []
        for (var key in types)
            list.push({ text: types[key], value: Number(key) })
        list.sort(function(a, b) { return a.value - b.value })
        return list
    }
    function indexOfValue(list, value) {
        for (var i = 0; i < list.length; ++i) {
            if (list[i].value === Number(value))
                return i
        }
        return -1
    }

    Component.onCompleted: {
        callSign.text = String(setting(VesselSettings.CALL_SIGN) || "")
        shipName.text = String(setting(VesselSettings.SHIP_NAME) || "")
        mmsi.text = numberText(setting(VesselSettings.MMSI))
        imo.text = numberText(setting(VesselSettings.IMO))
        pob.value = Number(setting(VesselSettings.PEOPLE_ON_BOARD) || 0)
        navStatus.model = navigationalStatuses()
        navStatus.currentIndex = indexOfValue(navStatus.model, setting(VesselSettings.NAVIGATION_STATUS))
        shipType.model = shipTypes()
        shipType.currentIndex = Math.max(0, indexOfValue(shipType.model, setting(VesselSettings.SHIP_TYPE)))
        filling = false
    }

    Grid {
        id: registrationContent
        objectName: "registrationContent"
        x: 10 * sf
        y: 10 * sf
        columns: 2
        columnSpacing: 20 * sf
        rowSpacing: 10 * sf
        enabled: page.master
        verticalItemAlignment: Grid.AlignVCenter

        LabelSelka { text: qsTr("Callsign") }
        TextEditSelka {
            id: callSign
            objectName: "registrationCallSign"
            width: 250 * sf
            validator: RegExpValidator { regExp: /[A-Za-z0-9]{0,32}/ }
            onEditingFinished: {
                text = text.toUpperCase()
                page.save(VesselSettings.CALL_SIGN, text)
            }
        }
        LabelSelka { text: qsTr("Name") }
        TextEditSelka {
            id: shipName
            objectName: "registrationName"
            width: 250 * sf
            validator: RegExpValidator { regExp: /[A-Za-z0-9 ]{0,64}/ }
            onEditingFinished: {
                text = text.toUpperCase()
                page.save(VesselSettings.SHIP_NAME, text)
            }
        }
        LabelSelka { text: qsTr("MMSI") }
        TextEditSelka {
            id: mmsi
            objectName: "registrationMmsi"
            width: 250 * sf
            validator: RegExpValidator { regExp: /[1-9][0-9]{8}/ }
            onEditingFinished: page.save(VesselSettings.MMSI, Number(text))
        }
        LabelSelka { text: qsTr("IMO №") }
        TextEditSelka {
            id: imo
            objectName: "registrationImo"
            width: 250 * sf
            validator: RegExpValidator { regExp: /[0-9]{7}/ }
            onEditingFinished: {
                isValidate = page.imoValid(text)
                if (isValidate)
                    page.save(VesselSettings.IMO, Number(text))
            }
        }
        LabelSelka { text: qsTr("POB") }
        SpinBoxSelka {
            id: pob
            objectName: "registrationPob"
            width: 120 * sf
            from: 0
            to: 9999
            step: 1
            decimals: 0
            onValueChanged: if (!page.filling) page.save(VesselSettings.PEOPLE_ON_BOARD, Math.round(value))
        }
        LabelSelka { text: qsTr("Nav status") }
        ComboBoxSelka {
            id: navStatus
            objectName: "registrationNavStatus"
            width: 250 * sf
            textRole: "text"
            onActivated: page.save(VesselSettings.NAVIGATION_STATUS, model[index].value)
        }
        LabelSelka { text: qsTr("Vessel type") }
        ComboBoxSelka {
            id: shipType
            objectName: "registrationVesselType"
            width: 250 * sf
            textRole: "text"
            onActivated: page.save(VesselSettings.SHIP_TYPE, model[index].value)
        }
    }

    // Only the master workstation sets the registration.
    Rectangle {
        objectName: "masterDialog"
        anchors.fill: parent
        visible: !page.master
        color: "#80000000"
        MouseArea { anchors.fill: parent; hoverEnabled: true }
        Rectangle {
            anchors.centerIn: parent
            width: masterText.implicitWidth + 40 * sf
            height: 60 * sf
            color: styles.controls.colorBackground
            border.color: styles.controls.colorBorder
            LabelSelka {
                id: masterText
                objectName: "labelUseMaster"
                anchors.centerIn: parent
                text: qsTr("Use Master ECDIS for registrations settings")
            }
        }
    }
}
