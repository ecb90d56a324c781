import QtQuick 2.15
import "qrc:/common/qml/Components"

// A text field of one radar key holding a network address: the input rule keeps out what cannot
// become an address, each change that makes a whole address is written at once (while typing, no
// Enter needed), and it follows the radar. The default rule is a dotted IPv4 address.
TextEditSelka {
    id: field
    property Item panel: null
    property int key: -1
    property bool loading: false

    placeholderText: "000.000.000.000"
    validator: RegularExpressionValidator {
        regularExpression: /^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$/
    }
    onTextChanged: {
        if (!loading && panel && acceptableInput)
            panel.write(key, text)
    }

    function show(v) {
        loading = true
        text = v === undefined || v === null ? "" : String(v)
        loading = false
    }
    function load() { if (panel) show(panel.value(key)) }
    Component.onCompleted: load()
    Connections {
        target: field.panel
        function onReload() { field.load() }
        function onReceived(key, value) { if (key === field.key && String(value) !== field.text) field.show(value) }
    }
}
