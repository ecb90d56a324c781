import QtQuick 2.15
import "qrc:/common/qml/Components"

// The NAVTEX widget of the lower panel: the message list and the reading page, with their bars.
Rectangle {
    id: widget
    objectName: "navtexWidgetView"
    color: styles.bottomWidget.colorBackground

    readonly property string listPage: "qrc:/common/qml/Navtex/NavtexMessages.qml"
    readonly property string readPage: "qrc:/common/qml/Navtex/NavtexReadMessage.qml"
    readonly property bool reading: pageLoader.source.toString() === readPage
    readonly property var stations: {
        var letters = [qsTr("All")]
        for (var i = 0; i < 24; ++i)
            letters.push(String.fromCharCode(65 + i))
        return letters
    }

    function showList() {
        NavtexModel.refreshHeaders()
        pageLoader.source = listPage
    }
    function showMessage() { pageLoader.source = readPage }
    // Opens the message window and the manual updates at a new user object made from the message.
    function addUserObject() {
        // The main window makes the message window the first time it is wanted.
        if (typeof sdkView !== "undefined" && sdkView && typeof sdkView.made === "function")
            sdkView.made("navtexWindow").open()
        else if (typeof navtexWindow !== "undefined" && navtexWindow)
            navtexWindow.open()
        sdkView.basement.showBasementWidget("ManualUpdateRoot", true)
        // The page makes its view when first shown, which the line above did.
        var index = sdkView.basement.pageIndex("ManualUpdateRoot")
        var panel = index >= 0 ? sdkView.basement.children[index].view : null
        if (panel && panel.loadEditorFromNavtex)
            panel.loadEditorFromNavtex()
    }

    Component.onCompleted: showList()

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            anchors.centerIn: parent
            text: qsTr("NAVTEX")
            font.family: fontSemiBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }

    Loader {
        id: pageLoader
        objectName: "navtexPageLoader"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top }
        clip: true
    }
    Connections {
        target: pageLoader.item
        ignoreUnknownSignals: true
        function onMessageOpened() { widget.showMessage() }
    }

    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground

        Row {
            id: filterRow
            visible: !widget.reading
            x: 10 * sf
            height: parent.height
            spacing: 10 * sf
            component BarText: Text {
                anchors.verticalCenter: parent.verticalCenter
                font.family: fontSemiBold.name
                font.pixelSize: 14 * sf
                color: styles.bottomWidget.colorTitleText
            }
            BarText { text: qsTr("Filter:") }
            BarText { text: qsTr("Station id") }
            ComboBoxSelka {
                objectName: "stationFilter"
                model: widget.stations
                onActivated: NavtexModel.getSortFilterProxyModel().setTransmitter(currentText)
            }
            BarText { text: qsTr("Message type") }
            ComboBoxSelka {
                objectName: "subjectFilter"
                model: [qsTr("All")].concat(NavtexModel.subjects())
                onActivated: NavtexModel.getSortFilterProxyModel().setSubject(currentText)
            }
            BarText { text: qsTr("Frequency") }
            ComboBoxSelka {
                objectName: "frequencyFilter"
                model: [qsTr("All")].concat(NavtexModel.frequencies())
                onActivated: NavtexModel.getSortFilterProxyModel().setFrequency(currentText)
            }
        }
        BarButtonSelka {
            objectName: "deleteAllButton"
            visible: !widget.reading
            anchors { right: parent.right; rightMargin: 10 * sf; verticalCenter: parent.verticalCenter }
            height: parent.height
            width: 120 * sf
            text: qsTr("Delete all")
            onClicked: if (pageLoader.item && pageLoader.item.askDeleteAll) pageLoader.item.askDeleteAll()
        }
        Row {
            visible: widget.reading
            anchors { right: parent.right; rightMargin: 10 * sf }
            height: parent.height
            spacing: 10 * sf
            BarButtonSelka {
                objectName: "addUserObjectButton"
                height: parent.height
                width: 150 * sf
                text: qsTr("Add user object")
                onClicked: widget.addUserObject()
            }
            BarButtonSelka {
                objectName: "backButton"
                height: parent.height
                width: 100 * sf
                text: qsTr("Back")
                onClicked: widget.showList()
            }
        }
    }
}
