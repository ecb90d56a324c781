/*
 * Turns the readings that WaterpostsModel announces through newMarksRecieved into the series, axis
 * ranges, gradations and labels of the ChartDrawer item named kChartName. The item is found lazily
 * by a depth-first search from a root object and then cached. prepareChartData copies the model's
 * marks and sets m_minTime, m_maxTime and m_currentValue. rulerMoved and dataUpdate later read
 * those fields, so their answers always reflect the last prepared data. Both answer "N/D" while
 * there is nothing to show.
 */
#include "WaterpostController.h"

#include "WaterpostsModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ChartDrawer.h"

#include <QDateTime>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const WaterpostController::kChartName = QStringLiteral("waterpostChart");

namespace {

qint64 const kHour = 3600;
qint64 const kDay = 24 * kHour;
// Hourly labels for a week at most: readings that still span more never cost the GUI more.
int const kMaxLabelsX = 7 * 24;
double const kNoValue = std::numeric_limits<double>::quiet_NaN();

QObject* engineRoot()
{
    QQmlApplicationEngine* engine = App::GetInstance()->getEngine();
    if (!engine || engine->rootObjects().isEmpty())
        return nullptr;
    return engine->rootObjects().first();
}

// The first diagram item of that name at or below `object`, through Qt children and the visual
// children of items (a window's content item holds its items only as visual children).
ChartDrawer* findChart(QObject* object, QString const& name)
{
    // The object itself is checked first, so the search is depth-first and returns the earliest
    // match in pre-order.
    if (auto* drawer = qobject_cast<ChartDrawer*>(object); drawer && drawer->objectName() == name)
        return drawer;
    if (auto* window = qobject_cast<QQuickWindow*>(object)) {
        if (ChartDrawer* found = findChart(window->contentItem(), name))
            return found;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) {
            if (ChartDrawer* found = findChart(child, name))
                return found;
        }
    }
    for (QObject* child : object->children()) {
        if (ChartDrawer* found = findChart(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// m_root defaults to engineRoot. setRootLookup can replace it, for example with a root that holds
// no engine. Without a model no readings ever arrive, and prepareChartData then draws an empty
// day.
WaterpostController::WaterpostController(WaterpostsModel* model, QObject* parent)
    : QObject(parent), m_model(model), m_root(engineRoot), m_currentValue(kNoValue)
{
    if (m_model)
        connect(m_model, &WaterpostsModel::newMarksRecieved, this, &WaterpostController::prepareChartData);
}

ChartDrawer* WaterpostController::getView()
{
    // m_view is a QPointer, so a diagram item that was destroyed reads as null and is searched for
    // again.
    if (m_view)
        return m_view;
    QObject* root = m_root ? m_root() : nullptr;
    if (!root)
        return nullptr;
    m_view = findChart(root, kChartName);
    return m_view;
}

void WaterpostController::prepareChartData()
{
    ChartDrawer* view = getView();
    if (!view) {
        ECS_LOG_ERROR(ERROR) << "water-level diagram" << kChartName.toStdString() << "not found";
        return;
    }
    // The model's marks are copied, so later changes in the model do not shift what rulerMoved
    // indexes until the next prepare.
    m_marks = m_model ? m_model->getMarks() : std::vector<WaterMark>{};
    double lowest = 0;
    double highest = 10;
    ChartInterface::Series series(1);
    if (m_marks.empty()) {
        // With no readings, the time axis is the day up to now and the level labels run from 0 to
        // 10.
        m_maxTime = QDateTime::currentSecsSinceEpoch();
        m_minTime = m_maxTime - kDay;
    } else {
        auto const [earliest, latest] = std::minmax_element(
            m_marks.begin(), m_marks.end(), [](WaterMark const& a, WaterMark const& b) { return a.time < b.time; });
        auto const [low, high] = std::minmax_element(
            m_marks.begin(), m_marks.end(), [](WaterMark const& a, WaterMark const& b) { return a.level < b.level; });
        m_minTime = earliest->time;
        m_maxTime = latest->time;
        lowest = low->level;
        highest = high->level;
    }
    // Readings all at one level would give the diagram no height: a span of 1 about them.
    double const range = highest > lowest ? highest - lowest : 1.0;
    // Points are plotted above a baseline one tenth of the range under the lowest reading. For
    // levels 2 to 7: range 5, offset 1.5, points from 0.5 to 5.5, Y interval -1.1 to 6.0.
    double const offset = lowest - range / 10;
    QColor const color = view->chartFillColor();
    for (WaterMark const& mark : m_marks)
        series[0].append(ChartPoint(double(mark.time), mark.level - offset, true, color, color));

    view->setIntervalX(double(m_minTime), double(m_maxTime));
    view->setIntervalY(-0.22 * range, 1.2 * range);
    // This rounds down to the hour and adds one hour, so the first gradation is the next whole
    // hour. m_minTime 3700 gives 7200, and an exact 3600 also gives 7200.
    qint64 const firstHour = m_minTime / kHour * kHour + kHour;
    view->setGradationX(double(kHour), double(firstHour), true);
    view->setGradationY(m_marks.empty() ? 0.0 : range / 5, range / 10, false);

    QStringList labelsX;
    qint64 axisPosition = 0;
    for (qint64 offsetTime = 0; offsetTime < m_maxTime - m_minTime && labelsX.size() < kMaxLabelsX;
         offsetTime += kHour) {
        QString const label = QDateTime::fromSecsSinceEpoch(firstHour + offsetTime).toString("HH:mm");
        // The first label that reads midnight in local time marks where the vertical axis line is
        // drawn. If no label reads midnight, the position stays 0.
        if (axisPosition == 0 && label == QLatin1String("00:00"))
            axisPosition = firstHour + offsetTime;
        labelsX << label;
    }
    view->setAxesPosition(0, double(axisPosition));
    view->setLabelsX(labelsX);

    QStringList labelsY;
    for (int i = 0; i <= 5; ++i)
        labelsY << QString::number(lowest + i * range / 5, 'f', 1);
    view->setLabelsY(labelsY);
    view->setPointList(series);
    m_currentValue = m_marks.empty() ? kNoValue : m_marks.back().level;
}

QString WaterpostController::rulerMoved(double value)
{
    ChartDrawer* view = getView();
    if (m_marks.empty() || !view || view->width() <= 0)
        return tr("N/D");
    // The pixel is mapped linearly onto the time span. Over a 600-pixel item and a span of 6000 s,
    // value 300 gives m_minTime + 3000.
    auto const t = static_cast<qint64>(double(m_minTime) + value / view->width() * double(m_maxTime - m_minTime));
    std::optional<qint64> lower;
    std::optional<qint64> upper;
    for (WaterMark const& mark : m_marks) {
        if (mark.time < t && (!lower || mark.time > *lower))
            lower = mark.time;
        if (mark.time >= t && (!upper || mark.time < *upper))
            upper = mark.time;
    }
    // If there is no mark at or after t, the latest earlier mark is used. A tie goes to the later
    // mark: with marks at 100 and 200, t = 140 picks 100 and t = 150 picks 200.
    qint64 const nearest = !upper || (lower && t - *lower < *upper - t) ? *lower : *upper;
    auto const mark = std::find_if(m_marks.begin(), m_marks.end(), [nearest](WaterMark const& m) { return m.time == nearest; });
    return QString::number(mark->level, 'f', 1);
}

QString WaterpostController::dataUpdate()
{
    return std::isnan(m_currentValue) ? tr("N/D") : QString::number(m_currentValue, 'f', 1);
}

} // namespace velmora::ecs::gui
