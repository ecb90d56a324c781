#pragma once
// Route store over the routes module.

#include <QObject>

namespace velmora::ecs {

class Routes : public QObject {
    Q_OBJECT
public:
    explicit Routes(QObject* parent);
    void initialize();

    // Clears the check status of every route (event 42).
    virtual void resetAllRoutesCheckStatus();
};

} // namespace velmora::ecs
