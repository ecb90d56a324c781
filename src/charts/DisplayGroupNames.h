#pragma once
// The display groups' names as the chart objects page shows them: the texts file
// ":/ts/viewing_groups_ts.json" names each group key in each interface language. GUI thread.

#include <QMap>
#include <QString>

namespace velmora::ecs::gui {

// Every group's name in that language, by key; empty when the file cannot be read (logged).
QMap<QString, QString> displayGroupNames(QString const& language);

// The name of a group key in the interface language now chosen (English without the settings);
// the key as it stands when the file does not name it.
QString displayGroupName(QString const& key);

} // namespace velmora::ecs::gui
