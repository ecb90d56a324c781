/*
 * Formats a loaded NAVTEX message for QML. The positions found in its text sit behind their own
 * mutex, so the search worker can write them while readers take copies.
 */
#include "QmlNavtexMessage.h"

#include "settings/EcsSettings.h"

#include <QDateTime>

namespace velmora::ecs::gui {

QmlNavtexMessage::QmlNavtexMessage(QObject* parent) : QObject(parent) {}

QString QmlNavtexMessage::messageDateTime() const
{
    // The stored time is seconds since the epoch, shown in local time as the time followed by the
    // operator's date pattern.
    return QDateTime::fromSecsSinceEpoch(dateTime).toString(QStringLiteral("hh:mm ")
                                                            + settings::EcsSettings::operatorDatePattern());
}

void QmlNavtexMessage::setMessageValid(bool messageValid)
{
    if (valid != messageValid)
        valid = messageValid;
}

std::vector<QGeoCoordinate> QmlNavtexMessage::coordinates() const
{
    // Returns a copy, so the caller holds a snapshot that later writes cannot change.
    std::lock_guard lock(m_coordinatesMutex);
    return m_coordinates;
}

void QmlNavtexMessage::setCoordinates(std::vector<QGeoCoordinate> coordinates)
{
    std::lock_guard lock(m_coordinatesMutex);
    m_coordinates = std::move(coordinates);
}

QVariantList QmlNavtexMessage::parsedCoordinates() const
{
    QVariantList list;
    // The lock is taken once inside coordinates() and released before the list is built.
    for (QGeoCoordinate const& coordinate : coordinates())
        list.append(QVariant::fromValue(coordinate));
    return list;
}

} // namespace velmora::ecs::gui
