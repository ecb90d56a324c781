/*
 * Scripted voyage objects for the voyage views. FakeVoyageModel is a list model whose rows answer
 * the roles 257 to 266 from a Row, while the summary values live in public members that the
 * Q_INVOKABLE getters return unchanged. setRows resets the model and setDepths later rewrites only
 * the depth role and the largest depth. FakeVoyageProcessor reports activation through a notifying
 * property, and FakeOwnShip returns heading and course and emits both whenever setCourses is
 * called.
 */
#pragma once
// Stand-ins for what the voyage views read: the voyage summary ("VoyageModel") with rows and
// summary values the test sets, the voyage processor's activation ("VoyageProcessor") and own
// ship's courses ("OwnShip").

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace guitest {

// An inline variable, so every test file that includes this header shares one definition; it marks
// summary values with no answer yet.
inline double const kNaN = std::numeric_limits<double>::quiet_NaN();

class FakeVoyageModel : public QAbstractListModel {
    Q_OBJECT
public:
    // One waypoint's row: the values of the roles 257 to 266 in that order.
    struct Row {
        double startDistance = 0.0;
        // A QVariant, unlike the plain doubles, so a test can leave the distance and course empty
        // and the view gets an invalid value.
        QVariant distance;
        QVariant speed = 0.0;
        double depth = 0.0;
        QVariant course;
        QString name;
        QString etd = QStringLiteral("N/D");
        QString eta = QStringLiteral("N/D");
        // -1 is the default stay time until a test sets one.
        int stayTime = -1;
        int diffCourse = 0;
    };

    void setRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // The chart engine's depths, arriving after the voyage started.
    void setDepths(std::vector<double> const& depths, double largest)
    {
        // Only as many rows as both sizes allow are changed: extra depths are dropped and rows
        // beyond the given depths keep their old depth.
        for (std::size_t i = 0; i < depths.size() && i < m_rows.size(); ++i)
            m_rows[i].depth = depths[i];
        m_maxDepth = largest;
        // The change names role 260 alone, so a view refreshes just its depth cells; maxDepth gets
        // no signal of its own.
        emit dataChanged(index(0), index(rowCount() - 1), {260});
    }
    int rowCount(QModelIndex const& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(QModelIndex const& index, int role) const override
    {
        // An invalid or out-of-range index answers an empty QVariant for every role.
        if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
            return {};
        Row const& row = m_rows[static_cast<std::size_t>(index.row())];
        switch (role) {
        case 257: return row.startDistance;
        case 258: return row.distance;
        case 259: return row.speed;
        case 260: return row.depth;
        case 261: return row.course;
        case 262: return row.name;
        case 263: return row.etd;
        case 264: return row.eta;
        case 265: return row.stayTime;
        case 266: return row.diffCourse;
        default: return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{257, "StartDistanceRole"}, {258, "DistanceRole"}, {259, "SpeedRole"}, {260, "DepthRole"},
                {261, "CourseRole"},        {262, "NameRole"},     {263, "EtdRole"},   {264, "EtaRole"},
                {265, "StayTimeRole"},      {266, "DiffCourseRole"}};
    }

    Q_INVOKABLE double distanceToEnd() const { return m_distanceToEnd; }
    Q_INVOKABLE int wpIndex() const { return m_wpIndex; }
    Q_INVOKABLE int nextWpIndex() const { return m_nextWpIndex; }
    Q_INVOKABLE double xtd() const { return m_xtd; }
    Q_INVOKABLE double xtdPort() const { return m_xtdPort; }
    Q_INVOKABLE double xtdStbd() const { return m_xtdStbd; }
    Q_INVOKABLE double currentLagDirection() const { return m_currentLeg; }
    Q_INVOKABLE double nextLagDirection() const { return m_nextLeg; }
    Q_INVOKABLE double distanceToWOL() const { return m_distanceToWol; }
    // Two getters answer constants: zero seconds to the next point and a top speed of 20.
    Q_INVOKABLE int secsToNextPoint() const { return 0; }
    Q_INVOKABLE int secsToEnd() const { return m_secsToEnd; }
    Q_INVOKABLE int secsToWOL() const { return m_secsToWol; }
    Q_INVOKABLE QString etaTime() const { return m_etaTime; }
    Q_INVOKABLE QString etaDate() const { return m_etaDate; }
    Q_INVOKABLE double nextLegDistance() const { return m_nextLegDistance; }
    Q_INVOKABLE double bearingToNextWp() const { return m_bearing; }
    Q_INVOKABLE double voyageDistance() const { return m_voyageDistance; }
    Q_INVOKABLE double maxSpeed() const { return 20.0; }
    Q_INVOKABLE double maxDepth() const { return m_maxDepth; }
    Q_INVOKABLE QStringList getWpList() const { return m_wpList; }
    Q_INVOKABLE QString voyageName() const { return m_name; }
    Q_INVOKABLE int voyageCheckStatus() const { return m_checkStatus; }
    // The destination is the last waypoint name, or "Unknown" while the list is empty.
    Q_INVOKABLE QString destination() const { return m_wpList.isEmpty() ? QStringLiteral("Unknown") : m_wpList.last(); }
    // Each selection is appended to selected, so a test can check both the indices and their
    // order.
    Q_INVOKABLE void newWaypointSelected(uint index) { selected.push_back(index); }

    // Set directly by the tests; changing one emits nothing, and the model never emits
    // voyageParametersChanged itself, so a view only rereads the values when that signal is
    // emitted from outside.
    double m_distanceToEnd = kNaN;
    int m_wpIndex = 0;
    int m_nextWpIndex = 0;
    double m_xtd = 0.0;
    double m_xtdPort = kNaN;
    double m_xtdStbd = kNaN;
    double m_currentLeg = kNaN;
    double m_nextLeg = kNaN;
    double m_distanceToWol = kNaN;
    int m_secsToEnd = 0;
    // -1 seconds to the wheel-over line, against 0 seconds to the end.
    int m_secsToWol = -1;
    QString m_etaTime = QStringLiteral("N/D");
    QString m_etaDate = QStringLiteral("N/D");
    double m_nextLegDistance = kNaN;
    double m_bearing = kNaN;
    double m_voyageDistance = 0.0;
    // The depth scale a view reads before setDepths supplies the largest depth.
    double m_maxDepth = 100.0;
    QStringList m_wpList;
    QString m_name;
    int m_checkStatus = 0;
    std::vector<uint> selected;

signals:
    void voyageParametersChanged();

private:
    std::vector<Row> m_rows;
};

class FakeVoyageProcessor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVoyageActivated READ isVoyageActivated NOTIFY isVoyageActivatedChanged)
public:
    bool isVoyageActivated() const { return m_active; }
    // Emits only when the state actually changes, so setting the same value twice gives one
    // signal.
    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        emit isVoyageActivatedChanged(active);
    }
signals:
    void isVoyageActivatedChanged(bool active);

private:
    bool m_active = false;
};

class FakeOwnShip : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE double hdg() const { return m_hdg; }
    Q_INVOKABLE double cog() const { return m_cog; }
    // Both signals are emitted on every call, even when the values do not change.
    void setCourses(double heading, double course)
    {
        m_hdg = heading;
        m_cog = course;
        emit hdgChanged(heading);
        emit cogChanged(course);
    }
    double m_hdg = 361;
    double m_cog = 361;

signals:
    void hdgChanged(double hdg);
    void cogChanged(double cog);
};

} // namespace guitest
