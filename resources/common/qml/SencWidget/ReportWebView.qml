import QtQuick 2.15
import QtWebEngine 1.10

// The report page's view of the report's HTML: without JavaScript, without a context menu and
// without reaching out from local content to remote addresses. A file of its own, read only where
// the web engine started: the import alone prepares the engine.
WebEngineView {
    backgroundColor: styles.tableWidget.colorRowBackgroundFirst
    settings.javascriptEnabled: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.pluginsEnabled: false
    onContextMenuRequested: function(request) { request.accepted = true }
}
