#pragma once
// Root of the QML user interface and owner of the view models. Lives on the GUI thread.

#include <QMap>
#include <QObject>
#include <QString>

class QQmlApplicationEngine;
class QQuickWindow;

namespace velmora::ecs::gui {

class VLMWindow;

class GuiBase : public QObject {
    Q_OBJECT
public:
    explicit GuiBase(QObject* parent);

    // Publishes the view models and loads the main window; false without an engine.
    virtual bool initialize(QQmlApplicationEngine* engine);
    // Runs once both chart scenes exist.
    virtual void postInitialize();
    virtual bool initializeWindow(QQmlApplicationEngine* engine) = 0;
    virtual void shutdown();

    Q_INVOKABLE void addMessage(QString const& message, int liveTimeSeconds);
    Q_INVOKABLE void addMessage(QString const& message);
    Q_INVOKABLE int getApplicationType() const;
    // Operator messages that stay until removed, one per key, listed in key order.
    void addPermanentMessage(QString const& key, QString const& text);
    void removePermanentMessage(QString const& key);
    QMap<QString, QString> const& permanentMessages() const { return m_permanentMessages; }

    // The chart scene item with that object name in root window n, or null.
    QObject* getScene(QString const& name, unsigned n = 0) const;
    VLMWindow* getWindow(unsigned n) const;
    QQuickWindow* getQuickWindow(unsigned n) const;

signals:
    void scenesReady();

protected:
    QQmlApplicationEngine* m_engine = nullptr;

private:
    QMap<QString, QString> m_permanentMessages;
};

} // namespace velmora::ecs::gui
