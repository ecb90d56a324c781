#include "RadarDiagnosticReport.h"

#include "core/Log.h"

#include <velmora/radar/IRadarPlugin.h>

#include <QObject>

using namespace velmora::logger;

namespace velmora::ecs::gui::RadarDiagnosticReport {

namespace {

bool isTable(QVariant const& value)
{
    return value.userType() == qMetaTypeId<MonitoringTable>();
}

bool isReport(QVariant const& value)
{
    return value.userType() == QMetaType::QVariantMap;
}

QString rowText(MonitoringRecord const& row)
{
    return row.name + QStringLiteral(" = ") + row.value;
}

MonitoringTable tableAt(QVariant const& report, QStringList const& path)
{
    QVariant section = report;
    for (QString const& title : path) {
        if (!isReport(section))
            return {};
        section = section.toMap().value(title);
    }
    return isTable(section) ? section.value<MonitoringTable>() : MonitoringTable{};
}

QString linesOf(MonitoringTable const& table, QStringList const& skipped = {})
{
    QString text;
    for (MonitoringRecord const& row : table) {
        if (!skipped.contains(row.name))
            text += rowText(row) + QLatin1Char('\n');
    }
    return text;
}

QString line(QString const& text)
{
    return QStringLiteral("<br>%1</br>").arg(text);
}

} // namespace

QString toHtml(QVariant const& report)
{
    if (!isReport(report))
        return {};
    QString html;
    QVariantMap const sections = report.toMap();
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        html += line(QStringLiteral("<b>%1</b>").arg(section.key()));
        if (isReport(*section)) {
            html += toHtml(*section);
        } else if (isTable(*section)) {
            for (MonitoringRecord const& row : section->value<MonitoringTable>())
                html += line(rowText(row));
        } else {
            ECS_LOG_ERROR(WARNING) << "radar report section without rows: " << section.key();
        }
    }
    return html;
}

QVariantList tableRows(QVariant const& report)
{
    QVariantList rows;
    if (!isReport(report))
        return rows;
    QVariantMap const sections = report.toMap();
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        rows << QVariantMap{{QStringLiteral("section"), section.key()}};
        if (isReport(*section)) {
            rows += tableRows(*section);
        } else if (isTable(*section)) {
            for (MonitoringRecord const& row : section->value<MonitoringTable>())
                rows << QVariantMap{{QStringLiteral("name"), row.name}, {QStringLiteral("value"), row.value}};
        }
    }
    return rows;
}

QString sectionLines(QVariant const& report, QStringList const& path)
{
    return linesOf(tableAt(report, path));
}

QString stationLines(QVariant const& videoReport)
{
    QString const antenna = QObject::tr("Antenna");
    QString text;
    for (QString const& title :
         {QObject::tr("Trigger period estimation"), QObject::tr("Signal fault monitoring"), QObject::tr("Video")})
        text += sectionLines(videoReport, {title});
    text += sectionLines(videoReport, {antenna, QObject::tr("Rotation speed")});
    text += linesOf(tableAt(videoReport, {antenna, QObject::tr("Bearings sensor")}),
                    {QObject::tr("radar"), QObject::tr("radar-processor")});
    return text;
}

} // namespace velmora::ecs::gui::RadarDiagnosticReport
