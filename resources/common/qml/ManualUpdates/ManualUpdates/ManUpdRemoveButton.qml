import QtQuick 2.15
import "qrc:/common/qml/Components"

// The remove button that ends an attribute editor; mandatory attributes have none.
ImageButton {
    width: 30 * sf
    height: 30 * sf
    source: "qrc:/common/icons/Trash.svg"
    color: styles.bottomWidget.colorImageButton
}
