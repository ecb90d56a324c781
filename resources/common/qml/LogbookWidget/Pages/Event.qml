import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods
import "../Components"

// The event marks of a range: the table with a side panel for the selected mark (short name,
// description, screenshot), the screenshot viewer, and a settings page for the columns and the
// two event-mark options.
LogbookTablePage {
    id: page
    objectName: "EventPage"
    title: qsTr("Event log")
    model: typeof LogbookEventsModel !== "undefined" ? LogbookEventsModel : null
    isTableWithSettings: true
    canShowObjects: true
    offsetEnabled: false
    busy: model ? model.isBusy() : false

    readonly property var ecs: typeof Settings !== "undefined" && Settings ? Settings.ECS : null
    readonly property var chart: typeof Settings !== "undefined" && Settings ? Settings.Chart : null
    property int unitVesselSpeed: ecs ? ecs.getSetting(EcsSettings.UNITS_VESSEL_SPEED) : 1
    property bool eventsLayerShown: chart ? !!chart.getSetting(ChartSettings.EVENTS) : false
    readonly property var columns: model && model.visibilityColumns ? model.visibilityColumns : ({})
    property int currentRow: -1
    property string screenshotPath: ""
    readonly property var choices: [
        { key: "dateTime", text: qsTr("Date/Time"), tip: -1 }, { key: "timeZone", text: qsTr("Time Zone"), tip: -1 },
        { key: "coords", text: qsTr("Position"), tip: -1 }, { key: "cog", text: qsTr("COG"), tip: TooltipController.COG },
        { key: "sog", text: qsTr("SOG"), tip: TooltipController.SOG }, { key: "hdt", text: qsTr("HDG"), tip: TooltipController.HDG },
        { key: "number", text: qsTr("Mark number"), tip: -1 }, { key: "wingRot", text: qsTr("Pitch of VPP"), tip: -1 },
        { key: "circulation", text: qsTr("ROT"), tip: TooltipController.ROT }, { key: "rotation", text: qsTr("RPM"), tip: -1 },
        { key: "hdop", text: qsTr("HDOP"), tip: TooltipController.HDOP },
        { key: "depth", text: qsTr("Depth from transducer"), tip: -1 },
        { key: "modeIndicator", text: qsTr("Navigational mode"), tip: -1 }]

    function shown(key) { return columns[key] === true }
    function showSettings() { stack.currentIndex = 1 }
    function hideSettings() { stack.currentIndex = 0 }
    function refresh(from, to, offset) {
        table.selection.clear()
        table.currentRow = -1
        if (model)
            model.refresh(String(from), String(to), offset)
    }
    // A speed cell: "N/D" for -1, else the knots of the model with two decimals in the unit chosen.
    function sogText(value) {
        if (value === undefined)
            return ""
        if (Number(value) === -1)
            return qsTr("N/D")
        var knots = parseFloat(value)
        return (unitVesselSpeed === 0 ? Methods.convertKnToKmH(knots) : knots).toFixed(2)
    }
    // Depths kept in metres with one decimal, shown in the depth unit; "N/D" without a sounding.
    readonly property bool help: typeof helpMethods !== "undefined" && helpMethods !== null
    readonly property string depthUnit: help ? helpMethods.unitDepthLabel() : qsTr("m")
    function depthText(value) {
        var metres = Number(value)
        if (value === "" || isNaN(metres))
            return value
        return Number(help ? helpMethods.checkDepthRead(metres) : metres).toFixed(1)
    }
    function takeRow(row) {
        if (!model || table.rowCount === 0 || row < 0) {
            currentRow = -1
            return
        }
        currentRow = row
        descriptionText.text = model.getMarkDescription(row)
        shortNameText.text = model.getMarkShortName(row)
        screenshotPath = model.getScreenshotPath(row)
    }
    function openScreenshot() {
        var url = model ? model.screenshotUrl(screenshotPath) : ""
        viewer.refusedSource = url === "" ? "file:" + screenshotPath : ""
        screenshotImage.source = url
        viewer.visible = true
    }
    function closeScreenshot() {
        viewer.visible = false
        viewer.refusedSource = ""
        screenshotImage.source = ""
    }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onSelectRow(row) { table.showRow(row) }
        function onBusyChanged(busy) { if (!busy) page.isQueryObjectsShowed = page.model.isObjectsVisible() }
    }
    Connections {
        target: page.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(setting, value) {
            if (setting === EcsSettings.UNITS_VESSEL_SPEED)
                page.unitVesselSpeed = value
            else if (setting === EcsSettings.EVENT_MARKS_SAVE_SCREENSHOT)
                saveScreenshotBox.checked = !!value
        }
    }
    Connections {
        target: page.chart
        ignoreUnknownSignals: true
        function onSettingChanged(setting, value) {
            if (setting === ChartSettings.EVENTS)
                page.eventsLayerShown = !!value
        }
    }

    StackLayout {
        id: stack
        anchors.fill: parent

        Item {
            objectName: "eventTablePage"
            LogbookTableView {
                id: table
                objectName: "LogbookEventsTable"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: sidePanel.left
                model: page.model
                section.property: ""
                headerTooltips: [-1, -1, TooltipController.LAMBDA, -1, -1, TooltipController.COG, TooltipController.SOG,
                                 TooltipController.HDG, -1, -1, TooltipController.ROT, -1, TooltipController.HDOP]
                onCurrentRowChanged: page.takeRow(currentRow)
                onRowCountChanged: if (rowCount === 0) page.currentRow = -1

                LogbookTableColumn {
                    id: nameColumn
                    role: "nameRole"
                    title: qsTr("NAME")
                    width: 110 * sf
                    delegate: TableTextEditSelka {
                        objectName: "eventNameEdit"
                        text: styleData.value === undefined ? "" : styleData.value
                        leftPadding: 3 * sf
                        rightPadding: 6 * sf
                        onContentWidthChanged: nameColumn.fit(contentWidth + leftPadding + rightPadding)
                        onEditingFinished: {
                            if (!page.model)
                                return
                            if (page.model.setMarkName(styleData.row, text))
                                shortNameText.text = page.model.getMarkShortName(page.currentRow)
                            else
                                text = page.model.data(page.model.index(styleData.row, 0), 257)
                        }
                    }
                }
                LogbookTableColumn { role: "dateTimeRole"; title: qsTr("DATE"); width: 160 * sf; visible: page.shown("dateTime") }
                LogbookTableColumn { role: "timeZoneRole"; title: qsTr("\u03bb"); width: 100 * sf; visible: page.shown("timeZone") }
                LogbookTableColumn { role: "latRole"; title: qsTr("LAT"); width: 100 * sf; visible: page.shown("coords") }
                LogbookTableColumn { role: "lonRole"; title: qsTr("LON"); width: 100 * sf; visible: page.shown("coords") }
                LogbookTableColumn { role: "cogRole"; title: qsTr("COG (°)"); width: 100 * sf; visible: page.shown("cog") }
                Controls1.TableViewColumn {
                    role: "sogRole"
                    title: page.unitVesselSpeed === 0 ? qsTr("SOG (km/h)") : qsTr("SOG (kn)")
                    width: 100 * sf
                    visible: page.shown("sog")
                    delegate: Text {
                        text: page.sogText(styleData.value)
                        font.family: fontSemiBold.name
                        font.pixelSize: 14 * sf
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        color: styleData.selected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
                    }
                }
                LogbookTableColumn { role: "hdtRole"; title: qsTr("HDG (°)"); width: 100 * sf; visible: page.shown("hdt") }
                LogbookTableColumn { role: "numberRole"; title: qsTr("Mark No"); width: 100 * sf; visible: page.shown("number") }
                LogbookTableColumn { role: "wingRotRole"; title: qsTr("Pitch of VPP"); width: 100 * sf; visible: page.shown("wingRot") }
                LogbookTableColumn { role: "circulationRole"; title: qsTr("ROT (°/min)"); width: 100 * sf; visible: page.shown("circulation") }
                LogbookTableColumn { role: "rotationRole"; title: qsTr("RPM (r/min)"); width: 100 * sf; visible: page.shown("rotation") }
                LogbookTableColumn { role: "hdopRole"; title: qsTr("HDOP"); width: 100 * sf; visible: page.shown("hdop") }
                LogbookTableColumn {
                    role: "depthRole"; title: qsTr("DEPTH FROM TRANSDUCER") + " (" + page.depthUnit + ")"; width: 100 * sf
                    visible: page.shown("depth")
                    show: page.depthText
                }
                LogbookTableColumn { role: "modeIndicatorRole"; title: qsTr("Navigation mode"); width: 100 * sf; visible: page.shown("modeIndicator") }
                Controls1.TableViewColumn {
                    width: 30 * sf
                    resizable: false
                    delegate: TableButtonSelka {
                        objectName: "eventCenterButton"
                        source: "qrc:/common/icons/Common/Location.svg"
                        enabled: page.isQueryObjectsShowed
                        onClicked: {
                            table.selection.clear()
                            table.selection.select(styleData.row)
                            table.currentRow = styleData.row
                            page.model.centerByMark(styleData.row)
                        }
                    }
                }
            }

            Rectangle {
                id: sidePanel
                objectName: "eventSidePanel"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: page.currentRow >= 0 ? 200 * sf : 0
                visible: width > 0
                color: styles.bottomWidget.colorBackground
                clip: true

                Row {
                    id: shortNameRow
                    x: 5 * sf
                    y: 5 * sf
                    spacing: 5 * sf
                    LabelSelka { text: qsTr("Short name:") }
                    LabelSelka { id: shortNameText; objectName: "eventShortName"; textFormat: Text.PlainText }
                }
                TextAreaSelka {
                    id: descriptionText
                    objectName: "eventDescription"
                    anchors.top: shortNameRow.bottom
                    anchors.topMargin: 5 * sf
                    anchors.bottom: panelButtons.top
                    anchors.bottomMargin: 5 * sf
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 5 * sf
                    textFormat: TextEdit.PlainText
                    placeholderText: qsTr("Add. info")
                }
                Row {
                    id: panelButtons
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 5 * sf
                    spacing: 5 * sf
                    ImageButtonSelka {
                        objectName: "eventSaveDescription"
                        width: 30 * sf
                        height: 30 * sf
                        source: "qrc:/common/icons/ok.svg"
                        imageColor: styles.controls.colorText
                        onClicked: if (page.model) page.model.setMarkDescription(page.currentRow, descriptionText.text)
                    }
                    ImageButtonSelka {
                        objectName: "eventScreenshotButton"
                        visible: page.screenshotPath !== ""
                        width: visible ? 35 * sf : 0
                        height: 30 * sf
                        source: "qrc:/common/icons/photo.svg"
                        imageColor: styles.controls.colorText
                        onClicked: page.openScreenshot()
                    }
                }
            }

            Rectangle {
                id: viewer
                objectName: "eventScreenshotViewer"
                property string refusedSource: ""
                anchors.fill: parent
                visible: false
                color: styles.bottomWidget.colorBackground
                MouseArea { anchors.fill: parent } // the table below takes no clicks while it is open
                Image {
                    id: screenshotImage
                    objectName: "eventScreenshotImage"
                    anchors.fill: parent
                    anchors.margins: 5 * sf
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    objectName: "eventScreenshotFailure"
                    anchors.centerIn: parent
                    visible: viewer.refusedSource !== "" || screenshotImage.status === Image.Error
                    text: qsTr("File loading failed:") + " "
                          + (viewer.refusedSource !== "" ? viewer.refusedSource : screenshotImage.source)
                    textFormat: Text.PlainText
                    font.family: fontSemiBold.name
                    font.pixelSize: 14 * sf
                    color: styles.tableWidget.colorText
                }
                ImageButtonSelka {
                    objectName: "eventScreenshotClose"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 5 * sf
                    width: 30 * sf
                    height: 30 * sf
                    source: "qrc:/common/icons/close.svg"
                    imageColor: styles.controls.colorText
                    onClicked: page.closeScreenshot()
                }
            }
        }

        Item {
            objectName: "eventSettings"
            Grid {
                id: columnChoices
                x: 10 * sf
                y: 10 * sf
                columns: 2
                rows: 7
                flow: Grid.TopToBottom
                columnSpacing: 30 * sf
                rowSpacing: 10 * sf
                Repeater {
                    model: page.choices
                    CheckBoxSelka {
                        objectName: "eventColumn_" + modelData.key
                        text: modelData.text
                        tooltipId: modelData.tip
                        checked: page.shown(modelData.key)
                        onClicked: if (page.model) page.model.setColumnVisibility(modelData.key, checked)
                    }
                }
            }
            Column {
                anchors.left: columnChoices.right
                anchors.leftMargin: 50 * sf
                y: 10 * sf
                spacing: 10 * sf
                CheckBoxSelka {
                    objectName: "eventShowLayer"
                    text: qsTr("Show events layer")
                    checked: page.eventsLayerShown
                    ignoreClick: true // the setting's change updates the box
                    onClicked: if (page.chart) page.chart.setSetting(ChartSettings.EVENTS, !checked)
                }
                CheckBoxSelka {
                    id: saveScreenshotBox
                    objectName: "eventSaveScreenshot"
                    text: qsTr("Save screenshot")
                    checked: page.ecs ? !!page.ecs.getSetting(EcsSettings.EVENT_MARKS_SAVE_SCREENSHOT) : true
                    onCheckedChanged: if (page.ecs) page.ecs.setSetting(EcsSettings.EVENT_MARKS_SAVE_SCREENSHOT, checked)
                }
            }
        }
    }
}
