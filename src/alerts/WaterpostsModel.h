#pragma once
// The water-level gauge posts of the shore data source. View model; lives on the GUI thread.
// It never talks to the data source itself: requests leave as events 1 to 4 through the host's
// event dispatcher, and the event processor hands it the answers (events 6 to 10) on this thread.

#include "settings/ChartSceneUpdater.h"

#include <velmora/waterposts/WaterpostsRecords.h>

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <any>
#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace velmora::ecs::gui {

class WaterpostsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime currentDateTime READ currentDateTime WRITE setCurrentDateTime NOTIFY currentDateTimeChanged)
    Q_PROPERTY(QStringList postsList READ postsList WRITE setPostsList NOTIFY postsListChanged)
    Q_PROPERTY(double selectedPostLatitude READ selectedPostLatitude WRITE setSelectedPostLatitude NOTIFY
                   selectedPostLatitudeChanged)
    Q_PROPERTY(double selectedPostLongitude READ selectedPostLongitude WRITE setSelectedPostLongitude NOTIFY
                   selectedPostLongitudeChanged)
    Q_PROPERTY(double selectedPostAltitude READ selectedPostAltitude WRITE setSelectedPostAltitude NOTIFY
                   selectedPostAltitudeChanged)
    Q_PROPERTY(QString selectedPostName READ selectedPostName WRITE setSelectedPostName NOTIFY selectedPostNameChanged)
    Q_PROPERTY(int activatedIndex READ activatedIndex WRITE setActivatedIndex NOTIFY activatedIndexChanged)
    Q_PROPERTY(QString activatedPostName READ activatedPostName WRITE setActivatedPostName NOTIFY
                   activatedPostNameChanged)
    Q_PROPERTY(double activatedPostAlt READ activatedPostAlt WRITE setActivatedPostAlt NOTIFY activatedPostAltChanged)
    Q_PROPERTY(double activatedPostMarkLevel READ activatedPostMarkLevel WRITE setActivatedPostMarkLevel NOTIFY
                   activatedPostMarkLevelChanged)
    Q_PROPERTY(bool isWaterPostConnectionRunning READ isWaterPostConnectionRunning WRITE
                   setIsWaterPostConnectionRunning NOTIFY isWaterPostConnectionRunningChanged)
    Q_PROPERTY(bool waterpostsConnect READ waterpostsConnect WRITE setWaterpostsConnect NOTIFY waterpostsConnectChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY loginChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isNetworkAvailable READ isNetworkAvailable WRITE setIsNetworkAvailable NOTIFY
                   isNetworkAvailableChanged)

public:
    // The name under which the data source's network link is reported to the external devices.
    static QString const kExternalConnectionName;
    // The refresh timer's period: how often the shown posts' readings are asked for again.
    static int const kRefreshPeriodMs;
    // The installation's setting file of the connection defaults, in its shared data folder; the
    // module's own defaults are in its resources.
    static QString const kInstallationFileName;

    explicit WaterpostsModel(QObject* parent = nullptr);
    ~WaterpostsModel() override;

    // The connection defaults: "address", "login" and "password" of `sharedDataFolder`'s
    // installation file, each else the module's built-in default.
    static Credentials installationCredentials(QString const& sharedDataFolder);
    // Starts with these credentials; logs (without the password) when they are the built-in ones.
    void setDefaultCredentials(Credentials const& credentials);

    // Where the main scene is found; the default goes through App.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_access = std::move(access); }
    // The time now in seconds since the epoch, against which readings are checked; the default is
    // the system clock.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Once, after the shell is up: asks the data source to start (event 2).
    void initialize();
    // Network state of the data source (event 10).
    virtual void networkingStatusChanged(bool available);
    // Connection state of the data source (event 9).
    virtual void connectionStatusChanged(Status status);
    // The selected post's marks, levels relative to its altitude.
    void setMarks(std::vector<WaterMark> const& marks);
    std::vector<WaterMark> getMarks() const { return m_marks; }

    QDateTime currentDateTime() const { return m_currentDateTime; }
    QStringList postsList() const { return m_postsList; }
    double selectedPostLatitude() const { return m_selectedPostLatitude; }
    double selectedPostLongitude() const { return m_selectedPostLongitude; }
    double selectedPostAltitude() const { return m_selectedPostAltitude; }
    QString selectedPostName() const { return m_selectedPostName; }
    int activatedIndex() const { return m_activatedIndex; }
    QString activatedPostName() const { return m_activatedPostName; }
    double activatedPostAlt() const { return m_activatedPostAlt; }
    double activatedPostMarkLevel() const { return m_activatedPostMarkLevel; }
    bool isWaterPostConnectionRunning() const { return m_isWaterPostConnectionRunning; }
    bool waterpostsConnect() const { return m_waterpostsConnect; }
    QString address() const { return m_credentials.address; }
    QString login() const { return m_credentials.login; }
    QString password() const { return m_credentials.password; }
    bool isNetworkAvailable() const { return m_isNetworkAvailable; }
    bool isRefreshing() const;

public slots:
    void setCurrentDateTime(QDateTime const& value);
    void setPostsList(QStringList const& value);
    void setSelectedPostLatitude(double value);
    void setSelectedPostLongitude(double value);
    void setSelectedPostAltitude(double value);
    void setSelectedPostName(QString const& value);
    void setActivatedIndex(int value);
    void setActivatedPostName(QString const& value);
    void setActivatedPostAlt(double value);
    void setActivatedPostMarkLevel(double value);
    void setIsWaterPostConnectionRunning(bool value);
    void setWaterpostsConnect(bool value);
    void setAddress(QString const& value);
    void setLogin(QString const& value);
    void setPassword(QString const& value);
    void setIsNetworkAvailable(bool value);

    void connectDataSource();
    void disconnectDataSource();
    void sendRefreshPosts();
    void sendRefreshPost(std::wstring const& id);
    void sendRefreshPostData();
    void postSelected(int index);
    void postActivated(int index);
    void showWaterposts(bool show);
    void centerOnPost(int index);
    void clearDataAndGraphic();

    // Access to the data source (event 6).
    virtual void setCredentials(Credentials const& credentials);
    // The list of posts (event 7).
    virtual void setPosts(std::vector<WaterPost> const& posts);
    // The readings of one post (event 8).
    virtual void setWaterMarks(WaterMarkInfo const& info);

signals:
    void currentDateTimeChanged(QDateTime currentDateTime);
    void postsListChanged(QStringList postsList);
    void selectedPostLatitudeChanged(double selectedPostLatitude);
    void selectedPostLongitudeChanged(double selectedPostLongitude);
    void selectedPostAltitudeChanged(double selectedPostAltitude);
    void selectedPostNameChanged(QString selectedPostName);
    void activatedIndexChanged(int activatedIndex);
    void activatedPostNameChanged();
    void activatedPostAltChanged();
    void activatedPostMarkLevelChanged();
    void isWaterPostConnectionRunningChanged(bool isWaterPostConnectionRunning);
    void waterpostsConnectChanged(bool waterpostsConnect);
    void addressChanged(QString address);
    void loginChanged(QString login);
    void passwordChanged(QString password);
    void isNetworkAvailableChanged();
    void newMarksRecieved();
    void showInfo(QString info);

private:
    // Sends through the host's dispatcher; false when there is none.
    bool send(int eventId, std::any const& payload) const;
    // The main scene's engine scene, logging the first missing link.
    ISDKScene* mainSdkScene() const;
    // A post of the list by row, or null.
    WaterPost const* postAt(int index) const;
    // The readings of `info` that lie within the data source's window around now; the others are
    // refused with a log line (a reading at t = 0 or ages ahead would stretch the diagram).
    std::vector<WaterMark> plausibleMarks(WaterMarkInfo const& info) const;

    settings::ChartSceneUpdater::SceneAccess m_access = settings::ChartSceneUpdater::appSceneAccess();
    Clock m_clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    QTimer* m_refreshTimer = nullptr;
    std::vector<WaterPost> m_posts;
    QStringList m_postsList;
    std::wstring m_selectedId;
    QString m_selectedPostName;
    double m_selectedPostLatitude = 0;
    double m_selectedPostLongitude = 0;
    double m_selectedPostAltitude = 0;
    std::vector<WaterMark> m_marks;
    QDateTime m_currentDateTime;
    std::wstring m_activatedId;
    int m_activatedIndex = -1;
    QString m_activatedPostName;
    double m_activatedPostAlt = 0;
    double m_activatedPostMarkLevel = 0;
    bool m_show = false;
    bool m_isWaterPostConnectionRunning = false;
    bool m_waterpostsConnect = false;
    Credentials m_credentials;
    bool m_isNetworkAvailable = false;
};

} // namespace velmora::ecs::gui
