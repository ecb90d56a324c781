import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// The attribute table of an editor page: one row per attribute of `attributesModel`, its name and
// the editor of its type, whose signals edit the model. Date and periodic-date editors ask the
// page for its calendar or picker with themselves as the caller.
ListView {
    id: table
    property var attributesModel: null
    signal dateRequested(var caller)
    signal periodicDateRequested(var caller)

    readonly property var editors: ({
        "Combobox": "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdCbEdit.qml",
        "Text": "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdTextEdit.qml",
        "Number": "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdNumberEdit.qml",
        "Date": "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdDateEdit.qml",
        "PerDate": "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdPerDateEdit.qml"
    })

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // Rows beyond the view are made when they scroll in, not ahead in the background: a model
    // reset (a page left, another slave chosen) while they were still being made warned
    // "DelegateModel::cancel: index out range".
    cacheBuffer: 0
    model: attributesModel
    ScrollBar.vertical: ScrollBar {}

    delegate: Rectangle {
        id: row
        readonly property string name: model.AttrNameRole
        readonly property string type: model.TypeRole
        readonly property var rowData: model.DataRole
        width: table.width
        height: Math.max(30 * sf, editor.height, attributeName.implicitHeight) + 4 * sf
        color: index % 2 ? styles.controls.colorComboboxRowBackgroundSecond : styles.controls.colorComboboxRowBackgroundFirst

        onRowDataChanged: if (editor.item) editor.item.currData = rowData

        LabelSelka {
            id: attributeName
            objectName: "attributeName"
            anchors.verticalCenter: parent.verticalCenter
            x: 5 * sf
            width: 180 * sf
            // Long names ("Technique of sounding measurement") wrap rather than lose their end.
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: OutsideText.shown(row.name)
        }
        Loader {
            id: editor
            anchors.verticalCenter: parent.verticalCenter
            x: 190 * sf
            width: row.width - x - 5 * sf
            source: table.editors[row.type] || ""
            onLoaded: {
                var settings = { isEditable: !model.ReadOnlyRole, isListed: model.ListedRole,
                                 isMandotary: model.IsMandotaryRole, availableData: model.AvailableDataRole,
                                 currData: row.rowData }
                for (var key in settings) {
                    if (item.hasOwnProperty(key))
                        item[key] = settings[key]
                }
            }
        }
        Connections {
            target: editor.item
            ignoreUnknownSignals: true
            function onAddNewValueClicked() { table.attributesModel.addValue(row.name) }
            function onRemoveValueClicked(index) { table.attributesModel.removeValue(row.name, index) }
            function onValueChanged(index, newValue) { table.attributesModel.setNewValue(row.name, index, newValue) }
            function onRemoveAttributeClicked() { table.attributesModel.removeAttribute(row.name) }
            function onClicked() {
                if (row.type === "Date")
                    table.dateRequested(editor.item)
                else if (row.type === "PerDate")
                    table.periodicDateRequested(editor.item)
            }
        }
    }
}
