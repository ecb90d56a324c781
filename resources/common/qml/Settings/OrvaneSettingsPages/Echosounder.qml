import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The "Echo" page: the transducer offsets and the depth sentence of the echo sounder in use, what
// it reports and the depths computed from it, refreshed every second; below, the "Monitoring"
// section with the depth alarms.
Flickable {
    id: page
    anchors.fill: parent
    contentHeight: content.height + 20 * sf
    clip: true
    // A panel at its lowest shows a part of the page: the bar shows there is more.
    QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }

    readonly property var echo: typeof Settings !== "undefined" && Settings !== null ? Settings.Echo : null
    readonly property var model: typeof EchoSounderDiagramModel !== "undefined" ? EchoSounderDiagramModel : null
    property string sounderId: ""
    property string sounderName: ""
    readonly property bool hasSounder: sounderName !== ""
    property var echoData: []
    property bool unitMetres: typeof helpMethods !== "undefined" ? helpMethods.unitDepth : true
    readonly property string unit: unitMetres ? qsTr("m") : qsTr("ft")
    readonly property real offsetLimit: unitMetres ? 29.9 : 98.1

    function read(metres) { return unitMetres ? metres : metres / 0.3048 }
    function write(value) { return unitMetres ? value : value * 0.3048 }
    // A depth in the operator's unit; "N/D" for none.
    function valueText(value, decimals) {
        if (value === undefined || value === null || isNaN(value))
            return qsTr("N/D")
        var text = Number(read(value)).toFixed(decimals)
        return text.indexOf("15000") >= 0 ? qsTr("N/D") : text + " " + unit
    }
    function entry(index) { return index < echoData.length ? Number(echoData[index]) : NaN }
    function readSounder() {
        sounderId = echo ? String(echo.getSetting(EchoSettings.CURRENT_ECHOSOUNDER)) : ""
        sounderName = echo ? echo.getCurrentEchoName() : ""
        if (!hasSounder)
            return
        var parameters = echo.getParameters(sounderId)
        zeBox.displayValue = Number(read(Number(parameters.ze || 0))).toFixed(1)
        zkBox.displayValue = Number(read(Number(parameters.zk || 0))).toFixed(1)
        sentenceBox.currentIndex = Math.max(0, Math.min(1, Math.floor(Number(parameters.sentIndex || 0))))
    }
    // Checks the pair against the design draught, then stores the sounder's parameters.
    function saveParameters() {
        if (!echo || !hasSounder)
            return
        var ze = write(Number(zeBox.displayValue))
        var zk = write(Number(zkBox.displayValue))
        echo.checkZeZk(ze, zk)
        echo.modifyParameters(sounderId, { "ze": ze, "zk": zk, "zt": 0, "zl": 0, "zv": 0,
                                           "ztCheck": false, "zvCheck": false,
                                           "sentIndex": sentenceBox.currentIndex })
    }
    function refresh() { echoData = model ? model.getEchoData() : [] }

    Component.onCompleted: {
        readSounder()
        refresh()
    }
    Connections {
        target: page.echo
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EchoSettings.CURRENT_ECHOSOUNDER || key === EchoSettings.ECHOSOUNDERS_PARAMS)
                page.readSounder()
        }
    }
    Timer {
        interval: 1000
        repeat: true
        running: page.visible && page.hasSounder
        onTriggered: page.refresh()
    }

    Column {
        id: content
        x: 10 * sf
        y: 10 * sf
        width: page.width - 20 * sf
        spacing: 10 * sf

        LabelSelka {
            objectName: "labelActiveEcho"
            text: page.hasSounder ? qsTr("Active echo sounder: ") + page.sounderName : qsTr("No active echo sounder")
            font.pixelSize: 16 * sf
        }

        Column {
            objectName: "sounderSection"
            visible: page.hasSounder
            spacing: 10 * sf
            Grid {
                columns: 2
                rowSpacing: 8 * sf
                columnSpacing: 12 * sf
                verticalItemAlignment: Grid.AlignVCenter
                LabelSelka { width: 260 * sf; text: qsTr("Transducer offset from WL") + ", " + page.unit }
                SpinBoxSelka {
                    id: zeBox
                    objectName: "spinBoxZe"
                    from: 0
                    to: page.offsetLimit
                    step: 0.1
                    decimals: 1
                    onValueChanged: page.saveParameters()
                }
                LabelSelka { width: 260 * sf; text: qsTr("Transducer offset from keel") + ", " + page.unit }
                SpinBoxSelka {
                    id: zkBox
                    objectName: "spinBoxZk"
                    from: 0
                    to: page.offsetLimit
                    step: 0.1
                    decimals: 1
                    onValueChanged: page.saveParameters()
                }
                LabelSelka { width: 260 * sf; text: qsTr("For calculation use this sentence:") }
                ComboBoxSelka {
                    id: sentenceBox
                    objectName: "comboBoxSentence"
                    model: ["DPT", "DBT"]
                    onActivated: page.saveParameters()
                }
            }

            LabelSelka { text: qsTr("Echo sounder data"); font.pixelSize: 14 * sf }
            Grid {
                objectName: "echoDataTable"
                columns: 2
                rowSpacing: 4 * sf
                columnSpacing: 12 * sf
                LabelSelka { width: 260 * sf; text: qsTr("Depth from transducer (DBT)") }
                LabelSelka { objectName: "labelDbtDepth"; text: page.valueText(page.entry(0), 2) }
                LabelSelka { width: 260 * sf; text: qsTr("Depth from transducer (DPT)") }
                LabelSelka { objectName: "labelDptDepth"; text: page.valueText(page.entry(1), 2) }
                LabelSelka { width: 260 * sf; textFormat: Text.RichText; text: qsTr("ΔZ<sub>t-wl</sub> (DPT Offset +)") }
                LabelSelka { text: page.entry(2) >= 0 ? page.valueText(Math.abs(page.entry(2)), 1) : qsTr("N/D") }
                LabelSelka { width: 260 * sf; textFormat: Text.RichText; text: qsTr("ΔZ<sub>K</sub>(DPT Offset -)") }
                LabelSelka { text: page.entry(2) < 0 ? page.valueText(Math.abs(page.entry(2)), 1) : qsTr("N/D") }
                LabelSelka { width: 260 * sf; text: qsTr("Echo scale") }
                LabelSelka { text: page.valueText(page.entry(3), 1) }
                LabelSelka { width: 260 * sf; text: qsTr("Water temperature") }
                LabelSelka {
                    objectName: "labelWaterTemperature"
                    readonly property real temperature: page.model ? page.model.temperature : NaN
                    text: isNaN(temperature) ? qsTr("N/D") : Number(temperature).toFixed(1) + " °C"
                }
            }

            LabelSelka { text: qsTr("Calculated depth"); font.pixelSize: 14 * sf }
            Grid {
                objectName: "calculatedTable"
                columns: 2
                rowSpacing: 4 * sf
                columnSpacing: 12 * sf
                LabelSelka { width: 260 * sf; text: qsTr("Depth from surface") }
                LabelSelka { objectName: "labelFromSurface"; text: page.valueText(page.entry(4), 2) }
                LabelSelka { width: 260 * sf; text: qsTr("Depth from transducer") }
                LabelSelka { objectName: "labelFromTransducer"; text: page.valueText(page.entry(6), 2) }
                LabelSelka { width: 260 * sf; text: qsTr("Clearance (depth from keel)") }
                LabelSelka { objectName: "labelFromKeel"; text: page.valueText(page.entry(7), 2) }
            }
        }

        EchoMonitoring {
            objectName: "monitoringSection"
            width: content.width
            echo: page.echo
            model: page.model
            unitMetres: page.unitMetres
        }
    }
}
