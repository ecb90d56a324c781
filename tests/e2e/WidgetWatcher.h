#pragma once
// Records, when the module's shell asks for a widget, how far the components' start-up had come.

#include "SimLogger.h"

#include <QObject>
#include <QStringList>

class WidgetWatcher : public QObject {
    Q_OBJECT
public:
    explicit WidgetWatcher(sim::SimLogger& logger) : m_logger(logger) {}
    QStringList widgets;
    bool componentsStartedFirst = false;

public slots:
    void onOpenWidget(QString const& widget)
    {
        widgets << widget;
        componentsStartedFirst = !m_logger.linesContaining("AlertsManager in APP is OK").empty();
    }

private:
    sim::SimLogger& m_logger;
};

