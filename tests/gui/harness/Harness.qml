import QtQuick 2.15
import "qrc:/common/style"
import "qrc:/common/js/Methods.js" as Methods

Item {
    id: sdkView
    width: 1000
    height: 800
    property int palette: 0
    property real sf: 1.0
    property var modalItem: null
    property var lastRows: []
    // The chart states the views asked for, in order; -1 for each deactivation.
    property var chartStates: []
    property QtObject basement: QtObject {
        property int minimized: 0
        property int maximized: 0
        property int restored: 0
        property bool isMaximized: false
        property int closed: 0
        property var shown: []
        function minimize() { ++minimized }
        function maximize() { ++maximized }
        function restore() { ++restored }
        function close() { ++closed }
        function showBasementWidget(name, forceOpen) { shown = shown.concat([name]) }
        function pageIndex(name) { return -1 }
    }

    Style { id: styles; palette: sdkView.palette }
    FontLoader { id: fontBold; source: "qrc:/common/fonts/current/Bold.ttf" }
    FontLoader { id: fontSemiBold; source: "qrc:/common/fonts/current/SemiBold.ttf" }
    FontLoader { id: fontRegular; source: "qrc:/common/fonts/current/Regular.ttf" }
    FontLoader { id: fontMedium; source: "qrc:/common/fonts/current/Medium.ttf" }
    FontLoader { id: fontDroid; source: "qrc:/common/fonts/current/Mono.ttf" }

    function create(url, properties) {
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        return component.createObject(sdkView, properties)
    }
    function callMethod(name, argument) {
        return Methods[name](argument)
    }
    function activateState(state) {
        chartStates = chartStates.concat([state])
    }
    function deactivateState() {
        chartStates = chartStates.concat([-1])
    }
    function openComponentAsModal(component) {
        closeComponentAsModal()
        modalItem = component.createObject(sdkView)
        return modalItem
    }
    function closeComponentAsModal() {
        if (modalItem)
            modalItem.destroy()
        modalItem = null
    }
}
