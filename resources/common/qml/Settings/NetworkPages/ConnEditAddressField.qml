import QtQuick 2.15
import "qrc:/common/qml/Components"

// An IPv4 address or mask field of the IPv4 tab (with listAllowed, up to two addresses joined by
// ","). It shows the stored value; on Return, or on losing the focus with an accepted text, it
// commits the text; losing the focus with a text not accepted shows the stored value again.
TextEditSelka {
    id: field
    property string stored: ""
    property var accepts: function(text) { return true }
    property bool listAllowed: false
    signal commit(string text)

    width: 400 * sf
    text: stored
    validator: RegularExpressionValidator {
        regularExpression: field.listAllowed ? /[0-9.,]*/ : /[0-9.]*/
    }
    onAccepted: if (accepts(text)) commit(text)
    onActiveFocusChanged: {
        if (activeFocus)
            return
        if (accepts(text))
            commit(text)
        else
            text = stored
    }
}
