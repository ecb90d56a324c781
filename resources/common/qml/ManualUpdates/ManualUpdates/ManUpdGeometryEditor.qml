import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Settings/Other"

// The geometry of the object being edited: its type, its points as latitude and longitude (typed,
// centred on, deleted, dragged into another order) and, by type, the circle's radius in the
// operator's distance unit or the depth of a 3D point.
Rectangle {
    id: root
    color: "transparent"
    property int geoPointsCount: 0
    property var geoPoints: []
    property real radiusNm: 0
    property alias comboGeometries: typeCombo
    property alias spinRadius: radiusBox
    property alias spinDepth: depthBox
    readonly property int currentType: typeCombo.currentIndex >= 0 && typeCombo.currentIndex < typeModel.count
                                       ? typeModel.get(typeCombo.currentIndex).value : 0
    // True while the view itself sets a box, and until it is complete: no signal then.
    property bool refilling: true
    Component.onCompleted: refilling = false
    property int dragFrom: -1
    property int dropIndex: -1

    signal geometryTypeChanged(int value)
    signal pointCoordsChanged(int index, double lat, double lon)
    signal locationClicked(int index)
    signal addEmptyCoords()
    signal deleteClicked(int index)
    signal circleRadiusChanged(double value)
    signal depthChanged(double value)
    signal moveCoords(int index, int targetIndex)
    // A typed coordinate that cannot be read.
    signal coordinateRejected()

    readonly property var typeTexts: ({ 1: qsTr("Point"), 3: qsTr("Line"), 4: qsTr("Area"), 18: qsTr("Circle"), 100: qsTr("3D point") })

    function setAvailableGeometryTypes(list) {
        refilling = true
        typeModel.clear()
        for (var i = 0; i < list.length; ++i) {
            if (typeTexts[list[i]] !== undefined)
                typeModel.append({ text: typeTexts[list[i]], value: list[i] })
        }
        typeCombo.currentIndex = -1
        refilling = false
    }
    function setCurrGeometryType(value) {
        for (var i = 0; i < typeModel.count; ++i) {
            if (typeModel.get(i).value === value) {
                refilling = true
                typeCombo.currentIndex = i
                refilling = false
                return
            }
        }
    }
    function setGeoPoints(points) {
        geoPoints = []
        geoPoints = points
        geoPointsCount = points.length
    }
    function setCircleRadius(rad) {
        radiusNm = rad
        refillRadius()
    }
    function refillRadius() {
        refilling = true
        radiusBox.value = Number(units.checkDistanceRead(radiusNm).toFixed(3))
        refilling = false
    }
    function setDepth(depth) {
        refilling = true
        depthBox.value = isNaN(depth) ? 0 : depth
        refilling = false
    }
    // Degrees from a text of the point list's form; NaN when it cannot be read.
    function readable(text) { return /\d/.test(text) }

    HelpMethods { id: units }
    Connections {
        target: Settings.ECS
        function onSettingChanged(setting, value) {
            if (setting === EcsSettings.UNITS_DISTANCE)
                Qt.callLater(root.refillRadius)
        }
    }
    ListModel { id: typeModel }

    ComboBoxSelka {
        id: typeCombo
        objectName: "geometryType"
        anchors { top: parent.top; right: parent.right }
        width: 96 * sf
        height: 25 * sf
        model: typeModel
        textRole: "text"
        onActivated: root.geometryTypeChanged(typeModel.get(index).value)
    }
    Row {
        id: header
        anchors { top: parent.top; left: parent.left; right: typeCombo.left }
        height: 25 * sf
        spacing: 4 * sf
        LabelSelka { width: 23 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("№") }
        Rectangle { width: 2; height: parent.height; color: styles.controls.colorBorder }
        LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: "LAT/LON" }
        ImageButton {
            objectName: "addPoint"
            anchors.verticalCenter: parent.verticalCenter
            width: 25 * sf
            height: 25 * sf
            source: "qrc:/common/images/Components/Day/Add.png"
            color: styles.bottomWidget.colorImageButton
            onClicked: root.addEmptyCoords()
        }
    }
    ListView {
        id: pointList
        objectName: "geometryPoints"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: 2 }
        interactive: false
        clip: true
        model: root.geoPoints
        move: Transition { NumberAnimation { properties: "y"; duration: 100 } }
        delegate: Rectangle {
            id: pointRow
            objectName: "point_" + index
            width: pointList.width
            height: 40 * sf
            color: index % 2 ? styles.controls.colorComboboxRowBackgroundSecond : styles.controls.colorComboboxRowBackgroundFirst
            border.width: root.dragFrom === index ? 2 : 0
            opacity: root.dragFrom === index ? 0.5 : 1
            readonly property var halves: String(modelData).split(" ")
            function commit() {
                if (!root.readable(latEdit.latitude) || !root.readable(lonEdit.longitude)) {
                    root.coordinateRejected()
                    return
                }
                root.pointCoordsChanged(index, latEdit.getLatDouble(), lonEdit.getLonDouble())
            }
            MouseArea {
                anchors.fill: parent
                pressAndHoldInterval: 100
                onPressAndHold: if (root.geoPointsCount > 1) { root.dragFrom = index; root.dropIndex = -1 }
                onPositionChanged: {
                    if (root.dragFrom < 0)
                        return
                    var p = mapToItem(pointList.contentItem, mouse.x, mouse.y)
                    var row = pointList.indexAt(p.x, p.y)
                    if (row < 0)
                        return
                    var item = pointList.itemAtIndex(row)
                    var upper = p.y - item.y < item.height / 2
                    root.dropIndex = upper || row === root.geoPointsCount - 1 ? row : row + 1
                }
                onReleased: {
                    if (root.dragFrom >= 0 && root.dropIndex >= 0)
                        root.moveCoords(root.dragFrom, root.dropIndex)
                    root.dragFrom = -1
                    root.dropIndex = -1
                }
            }
            LabelSelka { x: 0; width: 30 * sf; anchors.verticalCenter: parent.verticalCenter; text: index + 1 }
            Column {
                x: 30 * sf
                anchors.verticalCenter: parent.verticalCenter
                LatitudeEdit {
                    id: latEdit
                    objectName: "latitude_" + index
                    width: 110 * sf
                    height: 20 * sf
                    latitude: pointRow.halves[0] || ""
                    onEditingFinish: pointRow.commit()
                }
                LongitudeEdit {
                    id: lonEdit
                    objectName: "longitude_" + index
                    width: 110 * sf
                    height: 20 * sf
                    longitude: pointRow.halves[1] || ""
                    onEditingFinish: pointRow.commit()
                }
            }
            Row {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                TableButtonSelka {
                    objectName: "locate_" + index
                    width: 30 * sf
                    height: 30 * sf
                    source: "qrc:/common/icons/Common/Location.svg"
                    onClicked: { forceActiveFocus(); root.locationClicked(index) }
                }
                TableButtonSelka {
                    objectName: "delete_" + index
                    width: 30 * sf
                    height: 30 * sf
                    source: "qrc:/common/icons/Trash.svg"
                    onClicked: { forceActiveFocus(); root.deleteClicked(index) }
                }
            }
            Rectangle {
                visible: root.dragFrom >= 0 && (root.dropIndex === index || (root.dropIndex === index + 1 && index === root.geoPointsCount - 1))
                width: parent.width
                height: 2
                color: "black"
                y: root.dropIndex === index ? 0 : parent.height - 2
            }
        }
    }
    Rectangle {
        id: radiusPanel
        objectName: "radiusPanel"
        visible: root.currentType === 18
        anchors { left: parent.left; right: parent.right; top: pointList.top; topMargin: 43 * sf }
        height: 40 * sf
        color: styles.bottomWidget.colorBackground
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6 * sf
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Radius") }
            SpinBoxSelka {
                id: radiusBox
                objectName: "radiusBox"
                width: 80 * sf
                from: 0
                to: 999
                decimals: 3
                controlStep: 0.1
                onValueChanged: if (!root.refilling) root.circleRadiusChanged(units.checkDistanceWrite(value))
            }
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; objectName: "radiusUnit"; text: units.unitDistanceLabel() }
        }
    }
    Rectangle {
        id: depthPanel
        objectName: "depthPanel"
        visible: root.currentType === 100
        enabled: root.geoPointsCount > 0
        anchors { left: parent.left; right: parent.right; top: pointList.top; topMargin: 43 * sf }
        height: 40 * sf
        color: styles.bottomWidget.colorBackground
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6 * sf
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Depth") }
            SpinBoxSelka {
                id: depthBox
                objectName: "depthBox"
                width: 80 * sf
                from: 0
                to: 100
                decimals: 2
                step: 0.1
                controlStep: 0.01
                onValueChanged: if (!root.refilling) root.depthChanged(value)
            }
            LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("m") }
        }
    }
}
