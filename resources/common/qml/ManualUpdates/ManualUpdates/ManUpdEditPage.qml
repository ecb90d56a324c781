import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The object page: the attributes of the object on the left, its geometry on the right, and
// "Show on ENC", "Slaves", "Cancel" and "Save" below. The geometry is edited on the chart while the
// page is shown.
Item {
    id: page
    readonly property var editor: typeof ManualUpdatesObjectEditorModel !== "undefined" ? ManualUpdatesObjectEditorModel : null
    readonly property var attributes: typeof ManualUpdatesObjectAttributesModel !== "undefined" ? ManualUpdatesObjectAttributesModel : null
    readonly property var facade: typeof ManualUpdates !== "undefined" ? ManualUpdates : null
    readonly property string slavesPage: "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdSlavesPage.qml"
    property var periodicCaller: null
    // Whether this page holds the editing on the chart.
    property bool editing: false
    readonly property bool blocked: attributeDialog.visible || periodicPicker.visible
    signal buttonClicked(string btnName)

    function loadGeometry() {
        if (!editor)
            return
        geometry.setAvailableGeometryTypes(editor.availableGeometryTypes())
        geometry.setCurrGeometryType(editor.getCurrGeometryType())
        geometry.setCircleRadius(editor.getCircleRadius())
        geometry.setDepth(editor.getDepth())
        geometry.setGeoPoints(editor.getGeoPoints())
    }
    function setEditing(active) {
        if (active === editing || !editor)
            return
        editing = active
        editor.setWidgetActive(active)
    }
    function showInfo(text) {
        if (facade)
            facade.showInfo(text)
    }
    function chosenNames(dialog) {
        var names = []
        for (var i = 0; i < dialog.selectedItems.length; ++i)
            names.push(dialog.listModel[dialog.selectedItems[i]])
        return names
    }

    Component.onCompleted: { loadGeometry(); setEditing(true) }
    Component.onDestruction: setEditing(false)
    onVisibleChanged: setEditing(visible)

    Connections {
        target: page.editor
        function onObjectLoaded(success) {
            if (success) {
                page.loadGeometry()
            } else {
                page.editor.btnCancelClicked()
                page.buttonClicked("")
            }
        }
        function onPointsChanged(points) { geometry.setGeoPoints(points) }
        function onRadiusChanged(radius) { geometry.setCircleRadius(radius) }
    }

    Item {
        id: attributePart
        enabled: !page.blocked
        anchors { left: parent.left; right: geometry.left; top: parent.top; bottom: bottomBar.top; margins: 10 * sf }
        Rectangle {
            id: attributeHeader
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 25 * sf
            color: "transparent"
            border.width: 2
            border.color: styles.controls.colorText
            Row {
                anchors.fill: parent
                anchors.leftMargin: 6 * sf
                spacing: 6 * sf
                LabelSelka { width: 140 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Attribute") }
                ImageButton {
                    objectName: "addAttribute"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 25 * sf
                    height: 25 * sf
                    source: "qrc:/common/images/Components/Day/Add.png"
                    color: styles.bottomWidget.colorImageButton
                    onClicked: attributeDialog.open()
                }
            }
            Rectangle { x: 180 * sf + 10; width: 2; height: parent.height; color: styles.controls.colorText }
            LabelSelka { x: 180 * sf + 20; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Value") }
        }
        ManUpdAttributeTable {
            objectName: "objectAttributes"
            anchors { top: attributeHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
            attributesModel: page.attributes
            onDateRequested: {
                var calendar = sdkView.openComponentAsModal(calendarComponent)
                if (calendar)
                    calendar.caller = caller
            }
            onPeriodicDateRequested: {
                page.periodicCaller = caller
                periodicPicker.openFor(caller.currData)
            }
        }
    }
    ManUpdGeometryEditor {
        id: geometry
        objectName: "geometryEditor"
        enabled: !page.blocked
        anchors { right: parent.right; top: parent.top; bottom: bottomBar.top; margins: 5 * sf }
        width: 220 * sf
        onGeometryTypeChanged: if (page.editor) page.editor.checkoutGeometryType(value)
        onPointCoordsChanged: if (page.editor) page.editor.updatePointCoords(index, lat, lon)
        onLocationClicked: if (page.editor) page.editor.centerOnPoint(index)
        onDeleteClicked: if (page.editor) page.editor.deletePoint(index)
        onCircleRadiusChanged: if (page.editor) page.editor.updateRadius(value)
        onDepthChanged: if (page.editor) page.editor.updateDepth(value)
        onAddEmptyCoords: if (page.editor) page.editor.addEmptyCoord()
        onMoveCoords: if (page.editor) page.editor.moveCoords(index, targetIndex)
        onCoordinateRejected: {
            page.showInfo(qsTr("The coordinate could not be read"))
            if (page.editor)
                geometry.setGeoPoints(page.editor.getGeoPoints())
        }
    }
    Rectangle {
        id: bottomBar
        enabled: !page.blocked
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        CheckBoxSelka {
            id: showOnEnc
            objectName: "showOnEnc"
            anchors { left: parent.left; leftMargin: 20 * sf; verticalCenter: parent.verticalCenter }
            text: qsTr("Show on ENC")
            // On the bar's colour, as the bars' other texts.
            textColor: styles.bottomWidget.colorTitleText
            ignoreClick: true
            checked: page.editor ? page.editor.visibility : false
            onClicked: if (page.editor) page.editor.setVisibility(!checked)
        }
        Row {
            anchors { right: parent.right; rightMargin: 20 * sf; verticalCenter: parent.verticalCenter }
            spacing: 20 * sf
            BarButtonSelka {
                objectName: "slavesButton"
                text: qsTr("Slaves")
                onClicked: {
                    page.editor.btnSlavesClicked()
                    page.buttonClicked(page.slavesPage)
                }
            }
            BarButtonSelka {
                objectName: "cancelObject"
                text: qsTr("Cancel")
                onClicked: {
                    page.editor.btnCancelClicked()
                    page.buttonClicked("")
                }
            }
            BarButtonSelka {
                objectName: "saveObject"
                text: qsTr("Save")
                enabled: geometry.geoPointsCount !== 0
                onClicked: {
                    if (!page.editor.btnSaveClicked()) {
                        // The edit stays open for another try.
                        page.showInfo(page.editor.saveRefusal())
                        return
                    }
                    page.showInfo(qsTr("The object has been saved"))
                    page.buttonClicked("")
                }
            }
        }
    }
    ListDialog {
        id: attributeDialog
        objectName: "attributeDialog"
        width: 370 * sf
        height: 200 * sf
        multyselect: true
        title: qsTr("Select attributes")
        applyText: qsTr("Add")
        listModel: page.attributes ? page.attributes.availableAttributes : []
        onApply: {
            close()
            page.attributes.addNewAttributes(page.chosenNames(attributeDialog))
            clearSelection()
        }
        onCancel: { close(); clearSelection() }
    }
    PeriodicDatePicker {
        id: periodicPicker
        objectName: "periodicDatePicker"
        width: 300 * sf
        height: 180 * sf
        z: 30
        onApplyClick: {
            close()
            if (page.periodicCaller)
                page.periodicCaller.valueChanged(0, dateMask)
        }
        onCancelClick: close()
    }
    Component {
        id: calendarComponent
        ManUpdCalendar {}
    }
}
