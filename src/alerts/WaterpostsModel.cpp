/*
 * Keeps the water-level posts and the readings of two of them for the widget: the selected post,
 * whose readings feed the diagram, and the activated post, whose last level is shown on its own.
 * Requests go to the data source as dispatcher events. Replies come back through
 * connectionStatusChanged, setPosts and setWaterMarks. A one-minute timer repeats the reading
 * requests while the connection holds. setMarks ends by emitting newMarksRecieved, which
 * WaterpostController turns into the diagram. Every property setter goes through store and emits
 * its change signal only when the value really changed.
 */
#include "WaterpostsModel.h"

#include "core/App.h"
#include "core/JsonFile.h"
#include "core/Log.h"
#include "sensors/ExternalDevices.h"

#include <velmora/event_dispatch/Events.h>
#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/waterposts/IWaterpostsLayer.h>

#include <QJsonObject>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const WaterpostsModel::kExternalConnectionName = QStringLiteral("WaterpostsDevice");
int const WaterpostsModel::kRefreshPeriodMs = 60 * 1000;
QString const WaterpostsModel::kInstallationFileName = QStringLiteral("waterposts.json");

namespace {

// The built-in resource file supplies each credential key that the installation file lacks or
// holds as a non-string.
QString const kBuiltInDefaults = QStringLiteral(":/common/defaults_settings/waterposts.json");
int const kPostsLayer = 8;
// The data source sends the last day's readings; a few days either way allow for clocks that
// disagree. A reading outside is no reading of this post.
qint64 const kReadingsBefore = 3 * 24 * 3600;
qint64 const kReadingsAhead = 24 * 3600;

// The text under `key`, first in `installation`, else in `builtIn`.
QString textOf(QJsonObject const& installation, QJsonObject const& builtIn, QString const& key)
{
    QJsonValue const value = installation.value(key);
    return value.isString() ? value.toString() : builtIn.value(key).toString();
}

template <typename T>
bool store(T& field, T const& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

bool store(double& field, double value)
{
    // Two NaN levels are the same "no reading".
    if (qFuzzyCompare(field, value) || (std::isnan(field) && std::isnan(value)))
        return false;
    field = value;
    return true;
}

} // namespace

// At construction no shared data folder is known yet, so the credentials are the built-in ones.
WaterpostsModel::WaterpostsModel(QObject* parent)
    : QObject(parent), m_refreshTimer(new QTimer(this)), m_credentials(installationCredentials({}))
{
    m_refreshTimer->setInterval(kRefreshPeriodMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &WaterpostsModel::sendRefreshPostData);
}

WaterpostsModel::~WaterpostsModel()
{
    m_refreshTimer->stop();
}

Credentials WaterpostsModel::installationCredentials(QString const& sharedDataFolder)
{
    QJsonObject const builtIn = readJsonObjectFile(kBuiltInDefaults);
    QJsonObject const installation =
        sharedDataFolder.isEmpty() ? QJsonObject() : readJsonObjectFile(sharedDataFolder + "/" + kInstallationFileName);
    return {textOf(installation, builtIn, "address"), textOf(installation, builtIn, "login"),
            textOf(installation, builtIn, "password")};
}

void WaterpostsModel::setDefaultCredentials(Credentials const& credentials)
{
    Credentials const builtIn = installationCredentials({});
    // The comparison only decides the log line; all three given fields are stored in any case.
    if (credentials.password == builtIn.password)
        ECS_LOG(INFO) << "Waterposts: the built-in default password is in use for " << credentials.login.toStdString()
                      << " at " << credentials.address.toStdString();
    setCredentials(credentials);
}

bool WaterpostsModel::isRefreshing() const
{
    return m_refreshTimer->isActive();
}

// This returns true once the event has been handed to the dispatcher, not once the data source has
// answered.
bool WaterpostsModel::send(int eventId, std::any const& payload) const
{
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    if (!dispatcher)
        return false;
    dispatcher->send(eventId, payload, event_dispatch::EventIdentity::empty());
    return true;
}

void WaterpostsModel::initialize()
{
    // The running flag set here is cleared by the next connectionStatusChanged, whatever status
    // that reports.
    if (send(event_dispatch::WaterpostsStart, nullptr))
        setIsWaterPostConnectionRunning(true);
}

void WaterpostsModel::connectDataSource()
{
    if (send(event_dispatch::WaterpostsConnect, m_credentials))
        setIsWaterPostConnectionRunning(true);
}

void WaterpostsModel::disconnectDataSource()
{
    if (send(event_dispatch::WaterpostsConnect, nullptr))
        setIsWaterPostConnectionRunning(true);
}

void WaterpostsModel::sendRefreshPosts()
{
    send(event_dispatch::WaterpostsRefreshPosts, nullptr);
}

void WaterpostsModel::sendRefreshPost(std::wstring const& id)
{
    if (!id.empty())
        send(event_dispatch::WaterpostsRefreshPost, id);
}

void WaterpostsModel::sendRefreshPostData()
{
    // Once disconnected, the timer stops itself. connectionStatusChanged restarts it on the next
    // Connected status.
    if (!m_waterpostsConnect) {
        m_refreshTimer->stop();
        return;
    }
    // While the widget is shown and the same post is both selected and activated, one request goes
    // out; otherwise there can be two.
    if (m_show)
        sendRefreshPost(m_selectedId);
    // One request per post: the activated post is often the one shown.
    if (!m_show || m_activatedId != m_selectedId)
        sendRefreshPost(m_activatedId);
}

void WaterpostsModel::setCredentials(Credentials const& credentials)
{
    setLogin(credentials.login);
    setPassword(credentials.password);
    setAddress(credentials.address);
}

void WaterpostsModel::connectionStatusChanged(Status status)
{
    bool const wasConnected = m_waterpostsConnect;
    bool const connected = status == Status::Connected;
    setWaterpostsConnect(connected);
    QString const prefix = tr("Waterposts:");
    if (connected) {
        m_refreshTimer->start();
        // A first connection with no post list asks for the list. A reconnection asks for the
        // readings of the posts already known.
        if (m_posts.empty())
            sendRefreshPosts();
        else
            sendRefreshPostData();
        emit showInfo(prefix + tr("connection established"));
    } else {
        m_refreshTimer->stop();
        QString text;
        switch (status) {
        case Status::Broken: text = tr("connection is broken"); break;
        case Status::WrongParameters: text = tr("wrong connection parameters"); break;
        case Status::WrongAddress: text = tr("wrong connection address"); break;
        case Status::Timeout: text = tr("connection timeout"); break;
        case Status::Error: text = tr("An error occurred while connection"); break;
        default: text = tr("Unknown error."); break;
        }
        // Wrong parameters or address are always reported. Other failures are reported only when
        // they end a working connection, so repeated failed attempts stay quiet.
        bool const alwaysShown = status == Status::WrongParameters || status == Status::WrongAddress;
        if (alwaysShown || wasConnected)
            emit showInfo(prefix + text);
    }
    setIsWaterPostConnectionRunning(false);
}

void WaterpostsModel::networkingStatusChanged(bool available)
{
    devices::ExternalDevices* devices = App::GetInstance()->GetExternalDevices();
    if (!devices) {
        ECS_LOG_ERROR(ERROR) << "external devices is nullptr";
        return;
    }
    if (available)
        devices->externalConnectionOpened(kExternalConnectionName);
    else
        devices->externalConnectionClosed(kExternalConnectionName);
}

ISDKScene* WaterpostsModel::mainSdkScene() const
{
    // The gui component is only checked for presence; the scene itself comes from sceneItem.
    if (!m_access.gui || !m_access.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* scene = m_access.sceneItem ? m_access.sceneItem("main") : nullptr;
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return nullptr;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return sdkScene;
}

void WaterpostsModel::setPosts(std::vector<WaterPost> const& posts)
{
    m_posts = posts;
    QStringList names;
    for (WaterPost const& post : m_posts)
        names << QString::fromStdWString(post.name);
    setPostsList(names);
    // An empty list also drops the selection, the activation and the readings through
    // clearDataAndGraphic. The layer still receives the empty list below.
    if (m_posts.empty())
        clearDataAndGraphic();
    ISDKScene* sdkScene = mainSdkScene();
    if (!sdkScene)
        return;
    ILayer* layer = sdkScene->getLayer(kPostsLayer);
    if (!layer) {
        ECS_LOG_ERROR(ERROR) << "layer is nullptr";
        return;
    }
    auto* postsLayer = dynamic_cast<IWaterpostsLayer*>(layer);
    if (!postsLayer) {
        ECS_LOG_ERROR(ERROR) << "wp layer is nullptr";
        return;
    }
    postsLayer->setPosts(m_posts);
}

WaterPost const* WaterpostsModel::postAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_posts.size()))
        return nullptr;
    return &m_posts[static_cast<std::size_t>(index)];
}

void WaterpostsModel::postSelected(int index)
{
    // The timer is restarted after the immediate request, so the next periodic refresh comes a
    // full period later.
    m_refreshTimer->stop();
    WaterPost const* post = postAt(index);
    if (!post) {
        // No post (the list view's -1, or a row that is gone).
        m_selectedId.clear();
        setSelectedPostName(QString());
        setSelectedPostAltitude(0);
        setSelectedPostLatitude(0);
        setSelectedPostLongitude(0);
        return;
    }
    m_selectedId = post->id;
    setSelectedPostName(QString::fromStdWString(post->name));
    setSelectedPostAltitude(post->altitude);
    setSelectedPostLatitude(post->latitude);
    setSelectedPostLongitude(post->longitude);
    // Clearing the readings keeps setMarks from comparing the new post's last reading time with
    // the previous post's.
    m_marks.clear();
    sendRefreshPost(m_selectedId);
    m_refreshTimer->start();
}

void WaterpostsModel::postActivated(int index)
{
    WaterPost const* post = postAt(index);
    if (!post) {
        ECS_LOG_ERROR(ERROR) << "no post at row" << index;
        return;
    }
    m_refreshTimer->stop();
    m_activatedId = post->id;
    setActivatedIndex(index);
    setActivatedPostName(QString::fromStdWString(post->name));
    setActivatedPostAlt(post->altitude);
    // The event is sent directly, so an activated post whose id is empty is still requested.
    send(event_dispatch::WaterpostsRefreshPost, m_activatedId);
    m_refreshTimer->start();
}

void WaterpostsModel::showWaterposts(bool show)
{
    m_show = show;
    // Hiding only records the flag. Later periodic refreshes then skip the selected post and ask
    // for the activated one alone.
    if (!show)
        return;
    if (!m_waterpostsConnect)
        emit showInfo(tr("Waterposts: the data source is not available"));
    sendRefreshPost(m_selectedId);
}

std::vector<WaterMark> WaterpostsModel::plausibleMarks(WaterMarkInfo const& info) const
{
    qint64 const now = m_clock();
    std::vector<WaterMark> kept;
    kept.reserve(info.marks.size());
    std::copy_if(info.marks.begin(), info.marks.end(), std::back_inserter(kept), [now](WaterMark const& mark) {
        // The window runs from three days before now to one day ahead. With now at 1,000,000 s,
        // readings from 740,800 to 1,086,400 are kept.
        return mark.time >= now - kReadingsBefore && mark.time <= now + kReadingsAhead;
    });
    if (kept.size() != info.marks.size())
        ECS_LOG_ERROR(WARNING) << "water-level readings of post " << QString::fromStdWString(info.postId)
                               << " outside the last days refused: " << info.marks.size() - kept.size()
                               << " of " << info.marks.size();
    return kept;
}

void WaterpostsModel::setWaterMarks(WaterMarkInfo const& info)
{
    // One reply can serve both posts when the selected and activated ids are equal. An empty id
    // matches neither.
    bool const selected = !info.postId.empty() && info.postId == m_selectedId;
    bool const activated = !info.postId.empty() && info.postId == m_activatedId;
    if (!selected && !activated)
        return;
    std::vector<WaterMark> const marks = plausibleMarks(info);
    if (selected) {
        // The date is the reply's own time, and it is cleared when no plausible readings remain.
        setCurrentDateTime(marks.empty() ? QDateTime() : QDateTime::fromSecsSinceEpoch(static_cast<qint64>(info.time)));
        setMarks(marks);
    }
    if (activated)
        setActivatedPostMarkLevel(marks.empty() ? std::numeric_limits<double>::quiet_NaN() : marks.back().level);
}

void WaterpostsModel::setMarks(std::vector<WaterMark> const& marks)
{
    if (marks.empty()) {
        m_marks.clear();
        // An empty set still emits newMarksRecieved, so the diagram redraws as empty. The message
        // is only shown while a post is selected.
        if (!m_selectedPostName.isEmpty())
            emit showInfo(tr("%1: no data").arg(m_selectedPostName));
        emit newMarksRecieved();
        return;
    }
    // A reply whose last reading time equals the one already held is dropped: the diagram is not
    // redrawn and the altitude is not subtracted a second time.
    if (!m_marks.empty() && marks.back().time == m_marks.back().time)
        return;
    m_marks = marks;
    for (WaterMark& mark : m_marks)
        mark.level -= m_selectedPostAltitude;
    emit newMarksRecieved();
}

void WaterpostsModel::clearDataAndGraphic()
{
    setMarks({});
    setActivatedIndex(-1);
    // This runs last and also stops the refresh timer, which stays stopped until a post is
    // selected or activated again.
    postSelected(-1);
}

void WaterpostsModel::centerOnPost(int index)
{
    WaterPost const* post = postAt(index);
    // An index out of range does nothing, and neither does a missing scene.
    if (!post)
        return;
    if (ISDKScene* sdkScene = mainSdkScene())
        sdkScene->setCenter(QGeoCoordinate(post->latitude, post->longitude));
}

void WaterpostsModel::setCurrentDateTime(QDateTime const& value)
{
    if (store(m_currentDateTime, value))
        emit currentDateTimeChanged(m_currentDateTime);
}

void WaterpostsModel::setPostsList(QStringList const& value)
{
    if (store(m_postsList, value))
        emit postsListChanged(m_postsList);
}

void WaterpostsModel::setSelectedPostLatitude(double value)
{
    if (store(m_selectedPostLatitude, value))
        emit selectedPostLatitudeChanged(m_selectedPostLatitude);
}

void WaterpostsModel::setSelectedPostLongitude(double value)
{
    if (store(m_selectedPostLongitude, value))
        emit selectedPostLongitudeChanged(m_selectedPostLongitude);
}

void WaterpostsModel::setSelectedPostAltitude(double value)
{
    if (store(m_selectedPostAltitude, value))
        emit selectedPostAltitudeChanged(m_selectedPostAltitude);
}

void WaterpostsModel::setSelectedPostName(QString const& value)
{
    if (store(m_selectedPostName, value))
        emit selectedPostNameChanged(m_selectedPostName);
}

void WaterpostsModel::setActivatedIndex(int value)
{
    if (store(m_activatedIndex, value))
        emit activatedIndexChanged(m_activatedIndex);
}

void WaterpostsModel::setActivatedPostName(QString const& value)
{
    if (store(m_activatedPostName, value))
        emit activatedPostNameChanged();
}

void WaterpostsModel::setActivatedPostAlt(double value)
{
    if (store(m_activatedPostAlt, value))
        emit activatedPostAltChanged();
}

void WaterpostsModel::setActivatedPostMarkLevel(double value)
{
    if (store(m_activatedPostMarkLevel, value))
        emit activatedPostMarkLevelChanged();
}

void WaterpostsModel::setIsWaterPostConnectionRunning(bool value)
{
    if (store(m_isWaterPostConnectionRunning, value))
        emit isWaterPostConnectionRunningChanged(m_isWaterPostConnectionRunning);
}

void WaterpostsModel::setWaterpostsConnect(bool value)
{
    // sendRefreshPostData reads this flag to decide whether the timer keeps running.
    if (store(m_waterpostsConnect, value))
        emit waterpostsConnectChanged(m_waterpostsConnect);
}

void WaterpostsModel::setAddress(QString const& value)
{
    if (store(m_credentials.address, value))
        emit addressChanged(m_credentials.address);
}

void WaterpostsModel::setLogin(QString const& value)
{
    if (store(m_credentials.login, value))
        emit loginChanged(m_credentials.login);
}

void WaterpostsModel::setPassword(QString const& value)
{
    if (store(m_credentials.password, value))
        emit passwordChanged(m_credentials.password);
}

void WaterpostsModel::setIsNetworkAvailable(bool value)
{
    if (store(m_isNetworkAvailable, value))
        emit isNetworkAvailableChanged();
}

} // namespace velmora::ecs::gui
