#pragma once
// One NAVTEX message loaded for reading, with the positions found in its text.
// Created and read on the GUI thread; the position list is also written by the model's search
// worker, so it has a lock of its own.

#include <velmora/navtex/INavtex.h>

#include <QGeoCoordinate>
#include <QObject>
#include <QVariantList>

#include <mutex>

#include <vector>

namespace velmora::ecs::gui {

class QmlNavtexMessage : public QObject, public velmora::NavtexMessage {
    Q_OBJECT
    Q_PROPERTY(QString messageCode READ messageCode CONSTANT)
    Q_PROPERTY(int messageFrequency READ messageFrequency CONSTANT)
    Q_PROPERTY(QString messageDateTime READ messageDateTime CONSTANT)
    Q_PROPERTY(bool messageValid READ messageValid WRITE setMessageValid)
    Q_PROPERTY(QString messageBody READ messageBody CONSTANT)
public:
    explicit QmlNavtexMessage(QObject* parent = nullptr);

    QString messageCode() const { return QString::fromStdString(code); }
    int messageFrequency() const { return frequency; }
    // The message time in local time, "hh:mm dd/MM/yyyy".
    QString messageDateTime() const;
    bool messageValid() const { return valid; }
    void setMessageValid(bool messageValid);
    QString messageBody() const { return QString::fromStdString(body); }

    Q_INVOKABLE QVariantList parsedCoordinates() const;

    // The positions found by the last search, in text order.
    std::vector<QGeoCoordinate> coordinates() const;
    void setCoordinates(std::vector<QGeoCoordinate> coordinates);

private:
    mutable std::mutex m_coordinatesMutex;
    std::vector<QGeoCoordinate> m_coordinates;
};

} // namespace velmora::ecs::gui
