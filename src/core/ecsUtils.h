#pragma once
// Small stateless helpers: latitude and longitude texts and their parsing, unit conversions,
// angle normalisation, the chart engine's integer geographic unit and the removable media.
// Every function may be called from any thread.

#include <QString>
#include <QStringList>

namespace velmora::ecs {

class ecsUtils {
public:
    // Root of the removable media mount points; relocated by ECS_SYSTEM_ROOT (systemPath).
    static constexpr char kMediaRoot[] = "/media";
    // The system's own media carry both marker files; they are never offered for export.
    static constexpr char kTavroMarker[] = "TAVRO_IO.CRD";
    static constexpr char kCorvessaMarker[] = "CORVESSA_IO.CRD";
    // How many folder levels below a medium's root the marker search looks at.
    static constexpr int kMarkerSearchDepth = 6;

    // "59°07.407'N"; "N/D" when not a latitude.
    static QString latToStr(double degrees);
    // "007°15.000'E"; "N/D" when not a longitude.
    static QString lonToStr(double degrees);
    // Inverse of latToStr / lonToStr; 0 for a text that is not one of theirs.
    static double strToLat(QString const& text);
    static double strToLon(QString const& text);
    // Whole degrees padded to degreeDigits, the degree sign and minutes with three decimals;
    // minutes that round to 60.000 carry into the degrees. "N/D" outside 0 to 360.
    static QString degreesMinutesText(double magnitude, int degreeDigits);

    // A bearing or course as text with `decimals` decimals, taken into [0, 360) (any number of
    // turns), rounded, then wrapped again: a value just below 360 that rounds up reads 0. "N/D" when
    // not a finite number.
    static QString bearingText(double degrees, int decimals);

    // One correction step into [0, 360) and [-180, 180]; not a loop.
    static double normalizeAngle(double angle);
    static double normalizeAngle180(double angle);

    // The chart engine's unit: a thousandth of an arc second, truncated toward zero.
    static int degreesToGeoInt(double degrees);
    static double geoIntToDegrees(int value);

    // Root paths of the mounted removable media, the system's own media left out.
    static QStringList getAvaliableFlashes();
    // The same media by the names the officer sees (shownMediaPath), for the dialogs.
    static QStringList mediaNames();
    // A path on the removable media as the officer sees it: below the media root ("usb0",
    // "usb0/charts/CELL.000"); a path elsewhere by its last part. Never a machine path.
    static QString shownMediaPath(QString const& path);
    // The medium's path, cleaned, when `path` names one of those media itself (no link, no "..")
    // by its path or by its shown name; empty otherwise. The one check of a medium that the
    // operator chose; every export and import to or from a medium passes it.
    static QString listedMedium(QString const& path);
    // ... and of the given media (a list the caller was offered).
    static QString listedMedium(QString const& path, QStringList const& media);
    // Whether `path` (a path or a shown name) names a medium that is no longer there: below the
    // media root, and nothing is at its first level there (it was taken out after it was listed).
    static bool isVanishedMedium(QString const& path);
    // True when both marker files lie somewhere in the tree (up to kMarkerSearchDepth levels).
    static bool carriesSystemMarkers(QString const& root);

    // One nautical mile is exactly 1852 m; one cable is a tenth of it; one fathom is 6 feet.
    static double convertNmToKm(double x) { return x * 1.852; }
    static double convertKmToNm(double x) { return x / 1.852; }
    static double convertNmToM(double x) { return x * 1852.0; }
    static double convertMetersToNm(double x) { return x / 1852.0; }
    static double convertKabToMeters(double x) { return x * 185.2; }
    static double convertMetersToKab(double x) { return x / 185.2; }
    static double convertMetersToFt(double x) { return x * 3.28084; }
    static double convertFeetsToMeters(double x) { return x * 0.3048; }
    static double convertFathomToFeets(double x) { return x * 6.0; }
    static double convertFathomToMeters(double x) { return convertFeetsToMeters(convertFathomToFeets(x)); }
    static double convertCentimetersToMeters(double x) { return x / 100.0; }
    static double convertCentimetersToFeets(double x)
    {
        return convertMetersToFt(convertCentimetersToMeters(x));
    }
    static double convertKmToMeters(double x) { return x * 1000.0; }
    static double convertKmToFeets(double x) { return convertMetersToFt(convertKmToMeters(x)); }
    static double convertKnToKmH(double x) { return x * 1.852; }
};

} // namespace velmora::ecs
