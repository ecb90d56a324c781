import QtQuick 2.15
import "qrc:/common/qml/Components"

// The object class dictionary: one accordion page per theme, one button per object class; a
// button opens the object editor with the class's template. "Back" (manual updates only) returns
// to the dataset table.
Item {
    id: page
    readonly property var dictionaryModel: typeof ManualUpdatesDictionaryModel !== "undefined" ? ManualUpdatesDictionaryModel : null
    readonly property var editor: typeof ManualUpdatesObjectEditorModel !== "undefined" ? ManualUpdatesObjectEditorModel : null
    readonly property string editPage: "qrc:/common/qml/ManualUpdates/ManualUpdates/ManUpdEditPage.qml"
    property var themePages: []
    // Asks the panel to show a page, or with an empty name its previous page.
    signal buttonClicked(string btnName)

    function rebuild() {
        for (var i = 0; i < themePages.length; ++i)
            themePages[i].destroy()
        var dictionary = dictionaryModel ? dictionaryModel.getDictionary() : ({})
        var themes = Object.keys(dictionary).sort()
        var created = []
        for (var j = 0; j < themes.length; ++j) {
            var themePage = themePageComponent.createObject(accordion, { title: themes[j], classNames: dictionary[themes[j]] })
            accordion.addPage(themePage)
            created.push(themePage)
        }
        themePages = created
    }
    function chooseClass(theme, className) {
        if (editor)
            editor.loadObjectTemplate(theme, className)
        buttonClicked(editPage)
    }

    // In the mode the panel chose last: a page rebuilt on the way back keeps it.
    Component.onCompleted: if (dictionaryModel) dictionaryModel.asyncLoadDictionary(dictionaryModel.isMU)
    Connections {
        target: page.dictionaryModel
        function onDictionaryLoaded() { page.rebuild() }
    }

    AccordionSelkaV2 {
        id: accordion
        objectName: "dictionaryAccordion"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomBar.top; margins: 10 }
    }
    Component {
        id: themePageComponent
        AccordionPage {
            id: themePage
            property var classNames: []
            objectName: "theme_" + title
            pageMargins: 10
            delegate: Flow {
                id: flow
                property real buttonWidth: 0
                function widest() {
                    var widest = 0
                    for (var i = 0; i < buttons.count; ++i) {
                        var button = buttons.itemAt(i)   // null while the repeater still adds
                        if (button)
                            widest = Math.max(widest, button.implicitWidth)
                    }
                    buttonWidth = Math.min(widest, Math.max(0, width - 2 * padding))
                }
                spacing: 10
                padding: 10
                onWidthChanged: widest()
                Repeater {
                    id: buttons
                    model: themePage.classNames
                    onItemAdded: flow.widest()
                    ButtonSelka {
                        objectName: "class_" + modelData
                        width: flow.buttonWidth
                        text: modelData
                        onClicked: page.chooseClass(themePage.title, modelData)
                    }
                }
            }
        }
    }
    Rectangle {
        id: bottomBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: visible ? 24 * sf : 0
        color: styles.bottomWidget.colorBarBackground
        visible: page.dictionaryModel !== null && page.dictionaryModel.isMU
        BarButtonSelka {
            objectName: "dictionaryBack"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            text: qsTr("Back")
            onClicked: page.buttonClicked("")
        }
    }
}
