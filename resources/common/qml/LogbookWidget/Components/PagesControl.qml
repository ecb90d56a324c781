import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"

// The page control of the settings history: previous, the page number to type, the total, next.
Row {
    id: control
    objectName: "logbookPagesControl"
    readonly property var model: typeof LogbookSettingsModel !== "undefined" ? LogbookSettingsModel : null
    readonly property int currPageNumb: model ? model.currPageNumb : 0
    readonly property int totalPages: model ? model.totalPages : 0
    spacing: 5 * sf

    // The typed number minus one, kept within the pages.
    function goTo(text) {
        var page = Math.max(Math.min(parseInt(text, 10) - 1, totalPages - 1), 0)
        if (model)
            model.setCurrPageNumb(page)
        pageField.text = Qt.binding(function() { return String(control.currPageNumb + 1) })
    }

    ButtonSelka {
        objectName: "logbookPreviousPage"
        width: 30 * sf
        text: "<"
        enabled: control.currPageNumb !== 0
        onClicked: control.model.setCurrPageNumb(control.currPageNumb - 1)
    }
    TextEditSelka {
        id: pageField
        objectName: "logbookPageField"
        width: 50 * sf
        text: String(control.currPageNumb + 1)
        horizontalAlignment: TextInput.AlignRight
        font.family: fontBold.name
        font.bold: true
        font.pixelSize: 16 * sf
        validator: RegularExpressionValidator { regularExpression: /[0-9]+/ }
        maximumLength: Math.max(String(control.totalPages).length, 1)
        onEditingFinished: control.goTo(text)
    }
    LabelSelka {
        objectName: "logbookTotalPages"
        anchors.verticalCenter: parent.verticalCenter
        text: "/" + control.totalPages
        font.family: fontBold.name
        font.pixelSize: 16 * sf
    }
    ButtonSelka {
        objectName: "logbookNextPage"
        width: 30 * sf
        text: ">"
        enabled: control.currPageNumb + 1 !== control.totalPages
        onClicked: control.model.setCurrPageNumb(control.currPageNumb + 1)
    }
}
