#pragma once
// Under-keel clearance and water level.

#include <QObject>

namespace velmora::ecs {

class UKCManager : public QObject {
    Q_OBJECT
public:
    explicit UKCManager(QObject* parent);
    void initialize();

    // Identifier of the permanent message "UKC safety parameters do not match the entered values".
    static QString const kNoUkcSafety;
};

} // namespace velmora::ecs
