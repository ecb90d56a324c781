import QtQuick 2.15
import "qrc:/common/qml/Components"

// The posts of the water-level data source: a click selects a post for the diagram, a double
// click activates it for the navigation panel.
Rectangle {
    id: page
    readonly property var model: typeof WaterpostsModel !== "undefined" ? WaterpostsModel : null
    readonly property int paletteIndex: typeof styles !== "undefined" && styles ? styles.palette : 0
    property int selectedRow: -1

    color: "transparent"

    function select(row) {
        if (row === selectedRow)
            return
        selectedRow = row
        if (model)
            model.postSelected(row)
    }
    function activate(row) {
        if (model && row !== model.activatedIndex)
            model.postActivated(row)
    }

    Connections {
        target: page.model
        ignoreUnknownSignals: true
        function onPostsListChanged(postsList) {
            if (postsList.length === 0)
                page.selectedRow = -1
        }
    }

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 30 * sf
        color: ["#82C2C0", "#101C1A", "#101C1A"][page.paletteIndex] || "#82C2C0"
        LabelSelka {
            objectName: "labelListTitle"
            anchors { left: parent.left; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
            text: "ZIDER"
        }
        ImageButton {
            objectName: "buttonRefreshPosts"
            anchors { right: parent.right; rightMargin: 4 * sf; verticalCenter: parent.verticalCenter }
            width: 25 * sf
            height: 25 * sf
            opacity: hovered ? 0.7 : 1.0
            color: styles.controls.colorText
            source: "qrc:/common/icons/reset.png"
            onClicked: if (page.model) page.model.sendRefreshPosts()
        }
    }
    ListView {
        id: list
        objectName: "listPosts"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        clip: true
        model: page.model ? page.model.postsList : []
        delegate: WaterpostDelegate {
            objectName: "post" + index
            width: list.width
            name: modelData
            selected: index === page.selectedRow
            activated: page.model ? index === page.model.activatedIndex : false
            activatedBackground: ["#91F1E4", "#68B4A9", "#489A8D"][page.paletteIndex] || "#91F1E4"
            onSelectRequested: page.select(index)
            onActivateRequested: page.activate(index)
        }
    }
}
