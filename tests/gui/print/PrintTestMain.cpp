// Main of the test programs that show web views (the print pages, the bridge's web views): the
// print preview is a QtWebView on QtWebEngine, which shares OpenGL contexts with the scene graph and
// starts its engine with the application: both only when asked before the application object
// exists, as a host of the module does.

#include <TestSupport.h>

#include <QCoreApplication>
#include <QtWebView/QtWebView>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    return testsupport::runTests(argc, argv);
}
