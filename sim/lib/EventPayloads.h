#pragma once
// Payloads of the events file: a type name and its value written as text, turned into the
// record that the dispatcher carries for that event.

#include <QString>
#include <QStringList>

#include <any>

namespace sim {

// The payload type names the events file knows, in the order the README lists them.
QStringList eventPayloadTypes();

// Builds the payload of that type from the text after the type name. False, with the reason in
// error, when the type is unknown or the text does not fit it.
bool parseEventPayload(QString const& type, QString const& value, std::any& payload,
                       QString& error);

} // namespace sim
