/*
 * Reads and writes routes as RTZ XML, either plain or as the one route inside a zip archive.
 * Reading runs through readFile, which caps the size, then unzip, which takes the first regular
 * .rtz member, then parse. Parse's Reader walks the token stream once: it builds waypoints from
 * the default leg values, collects schedule entries and id mappings, and applies the schedule only
 * after the whole document is read. Writing runs through write, zip and writeFile. Write puts the
 * standard RTZ data first and repeats it, with extra fields, in extension elements of this
 * manufacturer. The Reader applies those extensions last, so their values win on a round trip.
 */
#include "RtzFile.h"

#include "CheckedSave.h"
#include "GuardedPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <archive.h>
#include <archive_entry.h>

#include <cmath>
#include <map>
#include <memory>

namespace sim::rtz {

namespace {

QString const kNamespace11 = QStringLiteral("http://www.cirm.org/RTZ/1/1");
QString const kManufacturer = QStringLiteral("velmora.ecs");

QString number(double value)
{
    // Seventeen significant digits let any double read back to exactly the same value, so repeated
    // saves do not drift.
    return QString::number(value, 'g', 17);
}

QString wide(std::wstring const& text)
{
    return QString::fromStdWString(text);
}

QString isoTime(std::int64_t seconds)
{
    // Takes seconds since the epoch in UTC; for example 0 gives "1970-01-01T00:00:00Z".
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

std::int64_t secondsOf(QStringRef const& text)
{
    QDateTime const time = QDateTime::fromString(text.toString(), Qt::ISODate);
    // An etd that is missing or is not an ISO date becomes 0, which the rest of the file treats as
    // no departure time.
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

// xs:duration as RTZ writes stay times ("PT1H30M", "PT600S"); days and fractions of seconds too.
int durationSeconds(QString const& text)
{
    // Static, so the pattern is compiled once. Days, hours, minutes and seconds are each optional:
    // "PT1H30M" captures 1 and 30, giving 3600 + 1800 = 5400, and "P1DT0.5S" gives 86400.5, which
    // rounds to 86401.
    static QRegularExpression const pattern(
        QStringLiteral("^P(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?)?$"));
    QRegularExpressionMatch const match = pattern.match(text.trimmed());
    // Anything else, such as years, months or a negative sign, does not match and counts as no
    // stay.
    if (!match.hasMatch())
        return 0;
    double const seconds = match.captured(1).toDouble() * 86400 + match.captured(2).toDouble() * 3600 +
                           match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
    // A total of zero, or of 1e9 seconds or more, gives 0 so that the result fits an int; 0 means
    // no stay.
    return seconds > 0 && seconds < 1e9 ? int(std::lround(seconds)) : 0;
}

QString filtersText(RouteCheckSettingsParams const& settings)
{
    // Every known filter code is written, and an absent one is written as off; a code 3 that is on
    // becomes "3:1", and the parts are joined by commas.
    QStringList parts;
    for (GroundCheckFilters const code : kGroundCheckFilterCodes) {
        auto const found = settings.filters.find(code);
        parts << QStringLiteral("%1:%2").arg(int(code)).arg(found != settings.filters.end() && found->second ? 1 : 0);
    }
    return parts.join(',');
}

void readFilters(QString const& text, RouteCheckSettingsParams& settings)
{
    // Skips any part that is not "code:value" or whose code groundCheckFilterName does not accept.
    // Any value but "1" means off, and filters not mentioned keep their current setting.
    for (QString const& part : text.split(',', Qt::SkipEmptyParts)) {
        QStringList const pair = part.split(':');
        bool ok = false;
        int const code = pair.value(0).toInt(&ok);
        if (ok && pair.size() == 2 && groundCheckFilterName(static_cast<GroundCheckFilters>(code)))
            settings.filters[static_cast<GroundCheckFilters>(code)] = pair.at(1) == "1";
    }
}

double attributeDouble(QXmlStreamAttributes const& attributes, QString const& name, double fallback)
{
    bool ok = false;
    double const value = attributes.value(name).toDouble(&ok);
    // A missing, non-numeric, infinite or NaN attribute gives the fallback. Callers pass the
    // current value to keep it, or NaN so that absence fails a range check.
    return ok && std::isfinite(value) ? value : fallback;
}

class Reader {
public:
    explicit Reader(QByteArray const& xml) : m_xml(xml) {}

    // Fills `route` only on success; on any refusal the route stays as it was and `reason` says
    // why.
    bool read(Route& route, QString& reason)
    {
        Route parsed;
        parsed.waypoints.clear();
        m_defaultLeg = Waypoint();
        // Set before any defaultWaypoint is read, so a file that never names a geometry gets
        // loxodrome legs.
        m_defaultLeg.legGeometry = 0; // RTZ's default geometry type is "Loxodrome"
        bool haveRoot = false;
        while (!m_xml.atEnd()) {
            QXmlStreamReader::TokenType const token = m_xml.readNext();
            // Any DTD or entity reference makes the whole file refused, so no entity in it is
            // expanded.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                return refuse(reason, "a DTD or entity is not accepted");
            if (token == QXmlStreamReader::StartElement) {
                // The depth counts the root element too, and each end tag below brings it back
                // down.
                if (++m_depth > kMaxDepth)
                    return refuse(reason, "elements nested too deep");
                // The first element must be a route root of version 1.0 or 1.1. It only opens the
                // document and is not passed to element().
                if (!haveRoot) {
                    if (m_xml.name() != QLatin1String("route"))
                        return refuse(reason, "no route element");
                    QStringRef const version = m_xml.attributes().value("version");
                    if (version != QLatin1String("1.0") && version != QLatin1String("1.1"))
                        return refuse(reason, "RTZ version " + version.toString() + " is not read");
                    haveRoot = true;
                    continue;
                }
                if (!element(parsed, reason))
                    return false;
            } else if (token == QXmlStreamReader::EndElement) {
                --m_depth;
                if (m_xml.name() == QLatin1String("waypoint"))
                    m_inWaypoint = false;
                else if (m_xml.name() == QLatin1String("defaultWaypoint"))
                    m_inDefault = false;
            }
        }
        // A malformed document also makes atEnd() true, so its error is checked only after the
        // loop.
        if (m_xml.hasError())
            return refuse(reason, m_xml.errorString());
        if (!haveRoot)
            return refuse(reason, "no route element");
        // Done after the loop because schedules follow the waypoints and their extensions, and the
        // extensions' stay times take precedence.
        applySchedule(parsed);
        route = std::move(parsed);
        return true;
    }

private:
    bool refuse(QString& reason, QString const& why)
    {
        reason = why;
        return false;
    }

    bool element(Route& route, QString& reason)
    {
        // Handles one start tag. The in-waypoint and in-default flags, set here and cleared at end
        // tags, decide where position, leg, extension and event mark data go.
        QStringRef const name = m_xml.name();
        QXmlStreamAttributes const a = m_xml.attributes();
        if (name == QLatin1String("routeInfo")) {
            route.name = a.value("routeName").toString().toStdWString();
            route.author = a.value("routeAuthor").toString().toStdWString();
        } else if (name == QLatin1String("defaultWaypoint")) {
            m_inDefault = true;
            // A missing radius gives 0 here; this is the turn radius that the following waypoints
            // inherit.
            m_defaultLeg.turnRadius = attributeDouble(a, "radius", 0.0);
        } else if (name == QLatin1String("waypoint")) {
            // The cap is checked before adding, so at most kMaxWaypoints waypoints are kept.
            if (int(route.waypoints.size()) >= kMaxWaypoints)
                return refuse(reason, QStringLiteral("more than %1 waypoints").arg(kMaxWaypoints));
            m_inDefault = false;
            m_inWaypoint = true;
            // Starts from the default leg (radius, cross-track distances, geometry and speed). The
            // id is the index until the waypoint's extension sets its own.
            Waypoint w = m_defaultLeg;
            w.eventMarks.clear();
            w.id = int(route.waypoints.size());
            w.name = a.value("name").toString().toStdWString();
            w.turnRadius = attributeDouble(a, "radius", m_defaultLeg.turnRadius);
            route.waypoints.push_back(std::move(w));
            // Maps the file's waypoint id to the route index, for the schedule. With duplicate ids
            // the later waypoint wins, and a missing id maps the empty string.
            m_rtzIds[a.value("id").toString()] = route.waypoints.size() - 1;
        } else if (name == QLatin1String("position") && m_inWaypoint) {
            double const lat = attributeDouble(a, "lat", NAN);
            double const lon = attributeDouble(a, "lon", NAN);
            // A missing or non-numeric coordinate is NaN here, which fails both comparisons, so it
            // is refused just like a latitude of 91.
            if (!(std::abs(lat) <= 90 && std::abs(lon) <= 180))
                return refuse(reason, "a waypoint position is out of range");
            route.waypoints.back().position = QGeoCoordinate(lat, lon);
        } else if (name == QLatin1String("leg")) {
            // A leg outside any waypoint, as in defaultWaypoint, changes the defaults copied into
            // the waypoints that follow.
            Waypoint& w = m_inWaypoint ? route.waypoints.back() : m_defaultLeg;
            w.xtdStarboard = attributeDouble(a, "starboardXTD", w.xtdStarboard);
            w.xtdPort = attributeDouble(a, "portsideXTD", w.xtdPort);
            if (a.hasAttribute("geometryType"))
                w.legGeometry = a.value("geometryType") == QLatin1String("Loxodrome") ? 0 : 1;
            // Takes planSpeedMax first, then planSpeedMin, then the speed already held.
            w.plannedSpeed = attributeDouble(a, "planSpeedMax", attributeDouble(a, "planSpeedMin", w.plannedSpeed));
        } else if (name == QLatin1String("scheduleElement")) {
            // Only collected here; waypoint ids are resolved in applySchedule once every waypoint
            // is known. A missing stay gives 0.
            m_schedule.push_back({a.value("waypointId").toString(), secondsOf(a.value("etd")),
                                  durationSeconds(a.value("stay").toString())});
        } else if (name == QLatin1String("extension") && a.value("manufacturer") == kManufacturer) {
            // An extension inside defaultWaypoint is ignored; one outside both a waypoint and the
            // default is taken as the route's.
            if (m_inWaypoint)
                waypointExtension(route.waypoints.back(), a);
            else if (!m_inDefault)
                routeExtension(route, a);
        } else if (name == QLatin1String("eventMark") && m_inWaypoint) {
            // Missing coordinates give NaN. Marks are read only inside a waypoint, which is where
            // write puts them, in the waypoint's extension.
            RouteEventMark mark(QGeoCoordinate(attributeDouble(a, "lat", NAN), attributeDouble(a, "lon", NAN)));
            mark.description = a.value("description").toString().toStdWString();
            mark.warningDistance = attributeDouble(a, "warningDistance", 0.0);
            mark.warningTime = a.value("warningTime").toInt();
            // A missing or non-numeric id gives 0.
            mark.id = a.value("id").toULongLong();
            route.waypoints.back().eventMarks.push_back(std::move(mark));
        }
        return true;
    }

    void routeExtension(Route& route, QXmlStreamAttributes const& a)
    {
        // Records that the route's times came from here, so the schedule's etd is not applied over
        // them.
        m_haveExtension = true;
        route.version = a.value("routeVersion").toInt();
        route.createdTime = a.value("createdTime").toLongLong();
        route.changedTime = a.value("changedTime").toLongLong();
        route.etd = a.value("etd").toLongLong();
        // Missing numeric attributes read as 0, and the status is kept within 0 to 4.
        route.checkStatus = std::clamp(a.value("checkStatus").toInt(), 0, 4);
        route.checkSettings.catzoc = a.value("catzoc").toInt();
        route.checkSettings.minDistance = a.value("minDistance").toInt();
        route.checkSettings.skp = attributeDouble(a, "skp", 0.0);
        // Only an explicit "0" turns the buoy check off; a missing attribute leaves it on.
        route.checkSettings.isNeedBouyCheck = a.value("buoyCheck") != QLatin1String("0");
        readFilters(a.value("filters").toString(), route.checkSettings);
    }

    static void waypointExtension(Waypoint& w, QXmlStreamAttributes const& a)
    {
        // Runs after the standard position and leg, so these values replace theirs. A missing id
        // gives 0, which replaces the index.
        w.id = a.value("id").toInt();
        w.turnRadius = attributeDouble(a, "turnRadius", w.turnRadius);
        w.plannedSpeed = attributeDouble(a, "plannedSpeed", w.plannedSpeed);
        w.legValue1 = attributeDouble(a, "legValue1", w.legValue1);
        w.legValue2 = attributeDouble(a, "legValue2", w.legValue2);
        w.legValue3 = attributeDouble(a, "legValue3", w.legValue3);
        w.xtdPort = attributeDouble(a, "xtdPort", w.xtdPort);
        w.xtdStarboard = attributeDouble(a, "xtdStarboard", w.xtdStarboard);
        w.isStreamUp = a.value("streamUp") == QLatin1String("1");
        // A missing stayTime gives 0, which lets a schedule stay fill it in later.
        w.stayTime = a.value("stayTime").toInt();
    }

    // Departure and stay times from the schedule, unless our extension already gave them.
    void applySchedule(Route& route) const
    {
        // Skips entries that name no known waypoint. The etd comes only from the first waypoint's
        // entry, and only when there is no route extension. A stay fills only a waypoint whose
        // stay is still 0: an extension stayTime of 600 with a schedule stay of "PT300S" keeps
        // 600.
        for (ScheduleEntry const& entry : m_schedule) {
            auto const found = m_rtzIds.find(entry.waypointId);
            if (found == m_rtzIds.end())
                continue;
            if (found->second == 0 && entry.etd != 0 && !m_haveExtension)
                route.etd = entry.etd;
            if (entry.stay > 0 && route.waypoints[found->second].stayTime == 0)
                route.waypoints[found->second].stayTime = entry.stay;
        }
    }

    struct ScheduleEntry {
        QString waypointId;
        std::int64_t etd;
        int stay;
    };

    // Reads straight from the byte array given to the constructor.
    QXmlStreamReader m_xml;
    int m_depth = 0;
    bool m_inWaypoint = false;
    bool m_inDefault = false;
    bool m_haveExtension = false;
    Waypoint m_defaultLeg;
    // Maps waypoint ids as written in the file to their index in the route.
    std::map<QString, std::size_t> m_rtzIds;
    std::vector<ScheduleEntry> m_schedule;
};

void writeExtension(QXmlStreamWriter& xml, std::vector<std::pair<QString, QString>> const& attributes,
                    std::vector<RouteEventMark> const* marks = nullptr)
{
    // Attributes must come before any eventMark child, because the writer closes the start tag as
    // soon as a child element is written.
    xml.writeStartElement("extensions");
    xml.writeStartElement("extension");
    xml.writeAttribute("manufacturer", kManufacturer);
    xml.writeAttribute("name", "route");
    xml.writeAttribute("version", "1.0");
    for (auto const& [name, value] : attributes)
        xml.writeAttribute(name, value);
    // Only waypoint extensions pass marks; the route's extension has none. This matches the
    // Reader, which takes eventMarks only inside a waypoint.
    for (RouteEventMark const& mark : marks ? *marks : std::vector<RouteEventMark>{}) {
        xml.writeEmptyElement("eventMark");
        xml.writeAttribute("lat", number(mark.position.latitude()));
        xml.writeAttribute("lon", number(mark.position.longitude()));
        xml.writeAttribute("description", wide(mark.description));
        xml.writeAttribute("warningDistance", number(mark.warningDistance));
        xml.writeAttribute("warningTime", QString::number(mark.warningTime));
        xml.writeAttribute("id", QString::number(mark.id));
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

bool parse(QByteArray const& xml, Route& route, QString& reason)
{
    // The cap applies here too, for data that did not come through readFile.
    if (xml.size() > kMaxFileBytes) {
        reason = "the file is larger than the cap";
        return false;
    }
    return Reader(xml).read(route, reason);
}

QByteArray write(Route const& route)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kNamespace11);
    // Only version 1.1 is written, in its namespace, whatever version was read.
    xml.writeStartElement("route");
    xml.writeAttribute("version", "1.1");
    xml.writeEmptyElement("routeInfo");
    xml.writeAttribute("routeName", wide(route.name));
    if (!route.author.empty())
        xml.writeAttribute("routeAuthor", wide(route.author));
    xml.writeStartElement("waypoints");
    for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
        Waypoint const& w = route.waypoints[i];
        xml.writeStartElement("waypoint");
        // Ids run from 1 to n, and the schedule below refers to waypoints by these same numbers.
        xml.writeAttribute("id", QString::number(i + 1)); // unique, as RTZ requires; ours is in the extension
        if (!w.name.empty())
            xml.writeAttribute("name", wide(w.name));
        // The standard values written here are repeated in the extension below, which the Reader
        // applies last.
        xml.writeAttribute("radius", number(w.turnRadius));
        xml.writeEmptyElement("position");
        xml.writeAttribute("lat", number(w.position.latitude()));
        xml.writeAttribute("lon", number(w.position.longitude()));
        xml.writeEmptyElement("leg");
        xml.writeAttribute("starboardXTD", number(w.xtdStarboard));
        xml.writeAttribute("portsideXTD", number(w.xtdPort));
        xml.writeAttribute("geometryType", w.legGeometry == 0 ? "Loxodrome" : "Orthodrome");
        // A speed of 0 or less is left out of the standard leg, but the extension still carries
        // it.
        if (w.plannedSpeed > 0)
            xml.writeAttribute("planSpeedMax", number(w.plannedSpeed));
        writeExtension(xml,
                       {{"id", QString::number(w.id)},
                        {"turnRadius", number(w.turnRadius)},
                        {"plannedSpeed", number(w.plannedSpeed)},
                        {"legValue1", number(w.legValue1)},
                        {"legValue2", number(w.legValue2)},
                        {"legValue3", number(w.legValue3)},
                        {"xtdPort", number(w.xtdPort)},
                        {"xtdStarboard", number(w.xtdStarboard)},
                        {"streamUp", w.isStreamUp ? "1" : "0"},
                        {"stayTime", QString::number(w.stayTime)}},
                       &w.eventMarks);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    if (!route.waypoints.empty()) {
        xml.writeStartElement("schedules");
        xml.writeStartElement("schedule");
        xml.writeAttribute("id", "1");
        xml.writeStartElement("manual");
        for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
            // With an etd and a 600 s stay on the third waypoint, this writes one element for
            // waypointId 1 with the etd and one for waypointId 3 with "PT600S". Waypoints with
            // neither are left out.
            bool const first = i == 0 && route.etd != 0;
            int const stay = route.waypoints[i].stayTime;
            if (!first && stay <= 0)
                continue;
            xml.writeEmptyElement("scheduleElement");
            xml.writeAttribute("waypointId", QString::number(i + 1));
            if (first)
                xml.writeAttribute("etd", isoTime(route.etd));
            if (stay > 0)
                xml.writeAttribute("stay", QStringLiteral("PT%1S").arg(stay));
        }
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // The route's extension comes after the schedules. It carries the etd as raw seconds, plus the
    // version, times and check settings that the standard elements do not hold.
    writeExtension(xml, {{"routeVersion", QString::number(route.version)},
                         {"createdTime", QString::number(route.createdTime)},
                         {"changedTime", QString::number(route.changedTime)},
                         {"etd", QString::number(route.etd)},
                         {"checkStatus", QString::number(route.checkStatus)},
                         {"catzoc", QString::number(route.checkSettings.catzoc)},
                         {"minDistance", QString::number(route.checkSettings.minDistance)},
                         {"skp", number(route.checkSettings.skp)},
                         {"buoyCheck", route.checkSettings.isNeedBouyCheck ? "1" : "0"},
                         {"filters", filtersText(route.checkSettings)}});
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool unzip(QByteArray const& archiveBytes, QByteArray& xml, QString& reason)
{
    // The archive is freed on every return.
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    archive_read_support_format_zip_seekable(reader.get()); // reads the central directory: a cut archive fails
    if (archive_read_open_memory(reader.get(), archiveBytes.constData(), size_t(archiveBytes.size())) != ARCHIVE_OK) {
        reason = "not a zip archive";
        return false;
    }
    bool found = false;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        QString const name = QString::fromUtf8(archive_entry_pathname(entry));
        // Any member with an absolute path, a ".." step or a backslash refuses the whole archive,
        // even if that member is not a route.
        if (name.startsWith('/') || name.split('/').contains("..") || name.contains('\\')) {
            reason = "member \"" + name + "\" leaves the archive's folder";
            return false;
        }
        if (archive_entry_symlink(entry) || archive_entry_hardlink(entry) ||
            archive_entry_filetype(entry) == AE_IFLNK) {
            reason = "member \"" + name + "\" is a link";
            return false;
        }
        bool const isRtz = archive_entry_filetype(entry) == AE_IFREG && name.endsWith(".rtz", Qt::CaseInsensitive);
        // Only the first regular member ending in .rtz, in any letter case, is read. Every later
        // member is still checked above for paths and links.
        if (!isRtz || found) {
            archive_read_data_skip(reader.get()); // attachments, folders, a second route
            continue;
        }
        found = true;
        char buffer[65536];
        la_ssize_t read = 0;
        while ((read = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0) {
            // The cap is checked before each append, so the total never exceeds kMaxFileBytes,
            // counting anything `xml` already held.
            if (xml.size() + read > kMaxFileBytes) {
                reason = "member \"" + name + "\" is larger than the cap";
                return false;
            }
            xml.append(buffer, int(read));
        }
        if (read < 0) {
            reason = QString("member \"%1\" cannot be read: %2").arg(name, archive_error_string(reader.get()));
            return false;
        }
    }
    // The loop also stops on an error or a warning; only EOF counts as a complete archive.
    if (status != ARCHIVE_EOF) {
        reason = QString("damaged archive: %1").arg(archive_error_string(reader.get()));
        return false;
    }
    if (!found)
        reason = "no .rtz member";
    return found;
}

QByteArray zip(QByteArray const& xml, QString const& memberName)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    QByteArray out;
    std::size_t used = 0;
    // The whole archive must fit in this buffer, sized at the XML plus 64 KiB. If the memory
    // writer runs out of room, the write fails and an empty array comes back.
    std::vector<char> buffer(std::size_t(xml.size()) + 64 * 1024);
    if (archive_write_open_memory(writer.get(), buffer.data(), buffer.size(), &used) != ARCHIVE_OK)
        return {};
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), memberName.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), xml.size());
    // Any failure returns an empty array, which writeFile reports as a route that cannot be
    // packed.
    if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer.get(), xml.constData(), size_t(xml.size())) != xml.size() ||
        archive_write_close(writer.get()) != ARCHIVE_OK)
        return {};
    // `used` holds the number of bytes libarchive put into the buffer.
    return QByteArray(buffer.data(), int(used));
}

bool readFile(QString const& path, bool zipped, Route& route, QString& reason)
{
    QFile file;
    // No size cap is given to the opening call; the cap is applied in the checks below.
    if (velmora::ecs::ReadFailure const failure = velmora::ecs::openForReading(
            path, file, velmora::ecs::FileOrigin::Medium, velmora::ecs::kNoSizeCap);
        failure != velmora::ecs::ReadFailure::None) {
        reason = velmora::ecs::readFailureText(failure);
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        reason = "the file is larger than the cap";
        return false;
    }
    // Reads at most one byte past the cap, so a file that grew after the size check is still
    // refused without being read in full.
    QByteArray const bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        reason = "the file is larger than the cap";
        return false;
    }
    if (!zipped)
        return parse(bytes, route, reason);
    QByteArray xml;
    // parse runs only if unzip succeeded in filling `xml` from the archive.
    return unzip(bytes, xml, reason) && parse(xml, route, reason);
}

bool readVersion(QString const& path, bool zipped, std::int32_t& version, std::int64_t& changeTime, QString& reason)
{
    // Parses the whole route. Without a route extension, the version and change time are whatever
    // Route holds by default.
    Route route;
    if (!readFile(path, zipped, route, reason))
        return false;
    version = route.version;
    changeTime = route.changedTime;
    return true;
}

bool writeFile(QString const& path, Route const& route, bool zipped, QString* reason)
{
    QByteArray const xml = write(route);
    // The member takes the file's name up to its last suffix: "north.leg.rtzz" gives
    // "north.leg.rtz".
    QByteArray const bytes = zipped ? zip(xml, QFileInfo(path).completeBaseName() + ".rtz") : xml;
    velmora::ecs::SaveError error;
    auto const fail = [reason](QString const& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("the route cannot be packed"));
    // Never through a link in the file's place. A medium that fills up may take the write and
    // refuse its blocks only at the flush or the sync (the checked save asks for both); what took
    // the name must then be the whole file.
    if (!velmora::ecs::saveFileChecked(path, bytes, &error))
        return fail(error.reason);
    // A size other than the packed byte count means a partial file, which is removed so that no
    // broken route is left under that name.
    if (QFileInfo(path).size() != bytes.size()) {
        QFile::remove(path);
        return fail(QStringLiteral("the file written is not whole"));
    }
    return true;
}

QString fileStem(std::wstring const& routeName)
{
    // Every character except letters, digits, '_' and '-' becomes '_', so "North Sea/2" gives
    // "North_Sea_2"; an empty name gives "route".
    QString stem = QString::fromStdWString(routeName);
    for (QChar& c : stem) {
        if (!c.isLetterOrNumber() && c != '_' && c != '-')
            c = '_';
    }
    return stem.isEmpty() ? QStringLiteral("route") : stem;
}

} // namespace sim::rtz
