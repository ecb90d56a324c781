#pragma once
// Sends sentences, screenshots and files to other bridge equipment.

#include <QObject>

namespace velmora::ecs {

class DataServer : public QObject {
    Q_OBJECT
public:
    explicit DataServer(QObject* parent);
    void cleanup();
};

} // namespace velmora::ecs
