#pragma once
// The radar module's diagnostic reports (information keys 1046 and 1047) as text for the radar
// settings pages. A report is a QVariantMap of report tables (`MonitoringTable`) and nested
// reports, keyed by section title. Plain functions; no state.

#include <QStringList>
#include <QVariant>

namespace velmora::ecs::gui::RadarDiagnosticReport {

// The whole report as HTML: sections in title order, each title in bold on its own line, then its
// nested sections or its rows "name = value". Empty for an absent report.
QString toHtml(QVariant const& report);
// The whole report as a table for the monitor: one entry per section ({"section": title}) followed
// by its rows ({"name", "value"}) or its nested sections, sections in title order. Texts stay
// plain: the view shows them as they are.
QVariantList tableRows(QVariant const& report);
// The rows of the section at `path` (titles from the top), one "name = value\n" line each; empty
// when the section is absent or is no table.
QString sectionLines(QVariant const& report, QStringList const& path);
// The radar station's rows of a video report, without headings, in a fixed order of sections; the
// bearings sensor's own rows "radar" and "radar-processor" are left out.
QString stationLines(QVariant const& videoReport);

} // namespace velmora::ecs::gui::RadarDiagnosticReport
