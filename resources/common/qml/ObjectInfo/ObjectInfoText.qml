import QtQuick 2.15
import QtQuick.Controls 2.15

// The text file an attribute refers to, read-only.
ScrollView {
    id: view
    clip: true
    TextArea {
        objectName: "objectInfoText"
        readOnly: true
        wrapMode: TextEdit.Wrap
        text: ObjectTableModel.textFile
        font.family: "monospace"
        font.pixelSize: 14 * sf
        color: styles.tableWidget.colorText
    }
}
