import QtQuick 2.15
import QtWebView 1.14

// The print preview's view of the print model's document. A file of its own, read only where the
// web engine started: the import alone prepares the engine.
WebView {
    objectName: "printPreview"
}
