import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls1
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The bottom widget "Markers": the user markers with their distance and bearings from own ship and
// their positions, which can be edited. While it is shown the chart places, drags and deletes
// markers (the user-marker state).
Rectangle {
    id: widget
    objectName: "markersWidget"
    color: styles.bottomWidget.colorBackground

    readonly property var markers: typeof MarkersModel !== "undefined" ? MarkersModel : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property int userMarkerState: 8
    readonly property string iconFolder: "qrc:/common/images/Markers/" + styles.paletteString + "/"
    property bool unitNm: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) === 0 : true
    property bool unitCbl: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_SMALL_DISTANCE)) === 0 : true

    // A distance in nautical miles in the chosen units: miles or kilometres from 1000 m on,
    // cables or metres below.
    function distanceText(miles) {
        var d = Number(miles)
        if (d * 1852.0 > 1000)
            return unitNm ? d.toFixed(2) + " " + qsTr("NM") : (d * 1852.0 / 1000).toFixed(2) + " " + qsTr("km")
        return unitCbl ? (d * 10).toFixed(2) + " " + qsTr("cbl") : (d * 1852.0).toFixed(1) + " " + qsTr("m")
    }
    function deleteCurrent() {
        if (table.currentRow < 0 || !markers)
            return
        markers.btnMarkerDeleteClicked(table.currentRow)
        table.selection.clear()
        table.currentRow = -1
    }
    function selectRow(row) {
        table.selection.clear()
        table.selection.select(row)
        table.currentRow = row
    }

    onVisibleChanged: {
        if (!window)
            return
        if (visible)
            window.activateState(userMarkerState)
        else
            window.deactivateState()
    }
    Component.onCompleted: if (visible && window) window.activateState(userMarkerState)

    Connections {
        target: widget.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.UNITS_DISTANCE)
                widget.unitNm = Number(value) === 0
            else if (key === EcsSettings.UNITS_SMALL_DISTANCE)
                widget.unitCbl = Number(value) === 0
        }
    }
    Connections {
        target: widget.markers
        ignoreUnknownSignals: true
        function onModelReset() {
            if (table.rowCount <= table.currentRow) {
                table.selection.clear()
                table.currentRow = -1
            }
        }
    }

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        LabelSelka {
            objectName: "labelTitle"
            anchors { left: parent.left; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            color: styles.bottomWidget.colorTitleText
            text: qsTr("Markers")
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 6 * sf; verticalCenter: parent.verticalCenter }
        }
    }

    VLMTableView {
        id: table
        objectName: "MarkersTable"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: infoLine.top }
        model: widget.markers
        focus: true
        Keys.onDeletePressed: widget.deleteCurrent()

        rowDelegate: Rectangle {
            height: 24 * sf
            color: styleData.selected ? styles.tableWidget.colorRowBackgroundHighlighted
                                      : styleData.row % 2 === 0 ? styles.tableWidget.colorRowBackgroundSecond
                                                                : styles.tableWidget.colorRowBackgroundFirst
        }
        headerDelegate: Rectangle {
            height: 30 * sf
            color: styles.tableWidget.colorHeaderBackground
            Text {
                anchors { left: parent.left; leftMargin: 6 * sf; right: parent.right; verticalCenter: parent.verticalCenter }
                text: styleData.value !== undefined ? styleData.value : ""
                elide: Text.ElideRight
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 13 * sf
                color: styles.tableWidget.colorHeaderText
            }
        }

        Controls1.TableViewColumn {
            role: "IndexRole"
            title: qsTr("MARKER")
            width: 70 * sf
            resizable: false
            movable: false
            delegate: Item {
                Image {
                    objectName: "markerIcon" + styleData.row
                    anchors.centerIn: parent
                    height: parent.height - 4 * sf
                    width: height
                    visible: Number(styleData.value) > 0
                    source: visible ? widget.iconFolder + (styleData.selected ? "Mark_hilight_" : "Mark_") + styleData.value + ".svg" : ""
                    sourceSize: Qt.size(width, height)
                }
            }
        }
        Controls1.TableViewColumn {
            role: "DistanceRole"
            title: qsTr("DISTANCE")
            width: 120 * sf
            movable: false
            delegate: TableColumnDelegateSelka {
                objectName: "markerDistance" + styleData.row
                horizontalAlignment: Text.AlignRight
                rightPadding: 6 * sf
                text: styleData.value !== undefined ? widget.distanceText(styleData.value) : ""
            }
        }
        Controls1.TableViewColumn {
            role: "PelengRole"
            title: qsTr("BEARING")
            width: 110 * sf
            movable: false
            // Apart from the distance, which stands right-aligned in the column before.
            delegate: TableColumnDelegateSelka { objectName: "markerBearing" + styleData.row; leftPadding: 12 * sf }
        }
        Controls1.TableViewColumn {
            role: "ReversePelengRole"
            title: qsTr("REV. BEARING")
            width: 130 * sf
            movable: false
            delegate: TableColumnDelegateSelka { objectName: "markerReverseBearing" + styleData.row; leftPadding: 12 * sf }
        }
        Controls1.TableViewColumn {
            role: "LatRole"
            title: qsTr("LAT")
            width: 150 * sf
            movable: false
            delegate: MarkersLatEdit {
                objectName: "markerLatitude" + styleData.row
                row: styleData.row
                value: styleData.value !== undefined ? styleData.value : ""
                rowSelected: styleData.selected === true
                onSelectRow: widget.selectRow(row)
                onSubmit: if (widget.markers) widget.markers.setMarkerLatitude(row, text)
            }
        }
        Controls1.TableViewColumn {
            role: "LonRole"
            title: qsTr("LON")
            width: 160 * sf
            movable: false
            delegate: MarkersLonEdit {
                objectName: "markerLongitude" + styleData.row
                row: styleData.row
                value: styleData.value !== undefined ? styleData.value : ""
                rowSelected: styleData.selected === true
                onSelectRow: widget.selectRow(row)
                onSubmit: if (widget.markers) widget.markers.setMarkerLongitude(row, text)
            }
        }
        Controls1.TableViewColumn {
            width: 70 * sf
            resizable: false
            movable: false
            delegate: ImageButtonSelka {
                objectName: "markerLocate" + styleData.row
                source: "qrc:/common/images/Markers/" + styles.paletteString + "/Locate.svg"
                onClicked: if (widget.markers) widget.markers.markerCenterMap(styleData.row)
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 34 * sf
        color: styles.bottomWidget.colorBarBackground
        Row {
            anchors { left: parent.left; leftMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "buttonSet"
                width: 100 * sf
                height: 24 * sf
                text: qsTr("Set")
                press: widget.markers ? widget.markers.btnPlacePressed : false
                enabled: table.rowCount < 4
                onClicked: if (widget.markers) widget.markers.placeMarkerInCenter()
            }
            BarButtonSelka {
                objectName: "buttonMove"
                visible: false
                width: 100 * sf
                height: 24 * sf
                text: qsTr("Move")
                enabled: table.currentRow >= 0
                onClicked: if (widget.markers) widget.markers.btnReplacePressed = !widget.markers.btnReplacePressed
            }
            BarButtonSelka {
                objectName: "buttonDelete"
                width: 100 * sf
                height: 24 * sf
                text: qsTr("Delete")
                enabled: table.currentRow >= 0
                onClicked: widget.deleteCurrent()
            }
            // "Set" places a marker at the centre of the chart, up to four of them.
            LabelSelka {
                objectName: "markersHint"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                color: styles.bottomWidget.colorTitleText
                text: table.rowCount >= 4 ? qsTr("All four markers are set: delete one to set another")
                                          : qsTr("Set places a marker at the centre of the chart")
            }
        }
    }
    ShowInfoSelka {
        id: infoLine
        objectName: "markersInfo"
        anchors { left: parent.left; right: parent.right; bottom: bottomBar.top }
        target: widget.markers
    }
}
