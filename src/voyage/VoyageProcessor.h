#pragma once
// Route activation and voyage tracking.

#include <QObject>

namespace velmora::ecs::voyage {

class VoyageProcessor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVoyageActivated READ isVoyageActivated NOTIFY isVoyageActivatedChanged)
public:
    explicit VoyageProcessor(QObject* parent);
    void initialize();

    // True while a route is activated.
    bool isVoyageActivated() const { return m_voyageActivated; }
    void setVoyageActivated(bool activated);

signals:
    void isVoyageActivatedChanged(bool activated);

private:
    bool m_voyageActivated = false;
};

} // namespace velmora::ecs::voyage
