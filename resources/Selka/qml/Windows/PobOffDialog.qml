import QtQuick 2.15
import "qrc:/common/qml/Components/Dialogs"

// The question before a running man overboard is ended, made when first wanted.
SimpleDialog {
    id: dialog
    title: qsTr("Deactivate POB?")
    applyText: qsTr("Yes")
    onApply: {
        if (typeof SARModel !== "undefined")
            SARModel.deactivateMOB()
        dialog.close()
    }
    onCancel: dialog.close()
}
