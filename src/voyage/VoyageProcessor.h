#pragma once
// Route activation and voyage tracking.

#include <QObject>

namespace velmora::ecs::voyage {

class VoyageProcessor : public QObject {
    Q_OBJECT
public:
    explicit VoyageProcessor(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs::voyage
