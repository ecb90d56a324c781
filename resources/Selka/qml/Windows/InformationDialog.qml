import QtQuick 2.15
import "qrc:/common/qml/Components/Dialogs"

// The main window's information dialog (sdkView.showInfoDialog), made when first wanted.
InfoDialog {
    id: dialog
    width: 400 * sf
    height: 150 * sf
    onApply: dialog.close()
}
