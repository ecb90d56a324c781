#pragma once
// Route store over the routes module.

#include <QObject>

namespace velmora::ecs {

class Routes : public QObject {
    Q_OBJECT
public:
    explicit Routes(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs
