#pragma once
// Starts the web engine (QtWebEngine, behind the chart data report and, through QtWebView, the
// route print preview) while the module starts, before it has worker threads and before the chart
// engine has loaded its libraries.
//
// The engine starts its helper processes (two zygotes, from which every later renderer is made)
// by copying the whole process on the GUI thread, and waits for them. Done the first time a web
// view is shown, that copy is of a host full of busy threads whose fork handlers may wait for locks
// that another thread holds (PROJ's takes SQLite's): the copy hangs before exec, and the GUI thread
// with it, for good. Made now, with the default profile (no view, no page), the zygotes start from a
// host that has nothing of ours running yet, and the views shown later never fork the host.
//
// Only where the host prepared the engine before its application (shared OpenGL contexts, as
// QtWebView::initialize() does): elsewhere the engine could not show a view anyway and is left
// alone. Nor as root with the engine's sandbox on, where its browser would end the process.
//
// Where it did not start, it never starts later: the web views ask this object, published to QML
// as "WebEngineStart", and make no view (a view would start the engine, with the fork above or, as
// root, the end of the host); they say instead that their document cannot be shown, and why.

#include <QObject>
#include <QString>

class QQmlEngine;

namespace velmora::ecs::gui {

class WebEngineStart : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool started READ started CONSTANT FINAL)
    // Why the engine did not start and what to do about it, for the officer; empty when it started.
    Q_PROPERTY(QString failure READ failure CONSTANT FINAL)

public:
    // Creates the web engine's default profile through QtWebEngine's QML module in the module's
    // engine; logs a line when the engine was not started.
    WebEngineStart(QQmlEngine& engine, QObject* parent);

    bool started() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

private:
    QString m_failure;
};

} // namespace velmora::ecs::gui
