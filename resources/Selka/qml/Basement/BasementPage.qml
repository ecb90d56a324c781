import QtQuick 2.15
import "qrc:/common/qml/Components"

// A page of the bottom panel. It loads its view from `source` when the module holds that view;
// until then it shows only its title.
Rectangle {
    id: page
    property string title: ""
    property string source: ""
    readonly property bool loaded: loader.item !== null
    // The page's view, null until the page was first shown.
    readonly property alias view: loader.item

    // Loads the view once the page is first shown; a view the module does not hold is skipped quietly.
    function load() {
        if (source === "" || loader.sourceComponent)
            return
        var component = Qt.createComponent(source)
        if (component.status === Component.Ready)
            loader.sourceComponent = component
        else if (component.status === Component.Error && component.errorString().indexOf("No such file") < 0)
            console.warn(component.errorString()) // present but broken: say so
    }
    onVisibleChanged: if (visible) load()
    color: styles.bottomWidget.colorBackground

    // The title is made only while the page is shown without its view: the window holds many
    // pages, few of which are ever shown.
    Loader {
        anchors.centerIn: parent
        active: page.visible && !page.loaded
        sourceComponent: LabelSelka {
            text: page.title
            font.pixelSize: 18 * sf
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
    }
}
