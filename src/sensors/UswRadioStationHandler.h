#pragma once
// Radio station and its distress targets.

#include <QObject>

class UswRadioStationHandler : public QObject {
    Q_OBJECT
public:
    explicit UswRadioStationHandler(QObject* parent);
    void initialize();
};
