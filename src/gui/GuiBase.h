#pragma once
// Root of the QML user interface and owner of the view models, published to QML as "Gui".
// Lives on the GUI thread; addMessage is also called from the event dispatcher's thread.

#include "core/GuiShell.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace velmora::ecs::gui {

class ServicePrivileges;
class StandardDisplay;
class DisplayBrightness;

class GuiBase : public GuiShell {
    Q_OBJECT
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged FINAL)
    Q_PROPERTY(int scaleBarRightBorderPos READ scaleBarRightBorderPos WRITE setScaleBarRightBorderPos
                   NOTIFY scaleBarRightBorderPosChanged FINAL)
public:
    explicit GuiBase(QObject* parent);
    ~GuiBase() override;

    // Publishes the view models and loads the main window; false without an engine or context.
    virtual bool initialize(QQmlApplicationEngine* engine);
    // Runs once both chart scenes exist.
    virtual void postInitialize();
    virtual bool initializeWindow(QQmlApplicationEngine* engine) = 0;
    virtual void shutdown();

    Q_INVOKABLE void addMessage(QString const& message, int liveTimeSeconds) override;
    Q_INVOKABLE void addMessage(QString const& message) override;
    // Operator messages that stay until removed, one per key, listed in key order.
    Q_INVOKABLE void addPermanentMessage(QString const& key, QString const& message) override;
    Q_INVOKABLE void removePermanentMessage(QString const& key) override;
    // Any thread: the window's information dialog (showInfoDialog) on the GUI thread.
    void showInformation(QString const& text) override;
    // The permanent messages by key (GUI thread).
    QMap<QString, QString> permanentMessages() const;
    Q_INVOKABLE double screenFactor() const { return m_screenFactor; }
    Q_INVOKABLE void setScreenFactor(double factor);
    Q_INVOKABLE double dpi() const override { return m_dpi; }
    Q_INVOKABLE QStringList getDefaultLanguages() const;
    Q_INVOKABLE void clearCache();
    // Saves a grab of the whole primary screen, the format following the extension.
    Q_INVOKABLE bool shootScreen(QString const& file_name) override;
    // The whole primary screen; a null image without a screen. The grab is quick, encoding it is
    // not: callers on the GUI thread save it elsewhere.
    QImage grabScreen() const override;
    std::function<QImage()> screenGrabber() const override;
    Q_INVOKABLE void sceneScaleChanged(QString const& scene, double scale);
    Q_INVOKABLE void scenePositionChanged(QString const& scene, QGeoCoordinate const& position);
    Q_INVOKABLE int getApplicationType() const;

    // Access: service privileges, standard display and monitor brightness (GuiBaseAccess.cpp).
    Q_PROPERTY(bool isAdminPrivilegesEnabled READ isAdminPrivilegesEnabled NOTIFY isAdminPrivilegesEnabledChanged)
    Q_INVOKABLE bool isAdminPrivilegesEnabled() const override;
    // Withdraws the privileges; granting them takes grantAdminPrivileges.
    Q_INVOKABLE void setIsAdminPrivilegesEnabled(bool enabled);
    // Grants the privileges when `password` is the access password.
    Q_INVOKABLE bool grantAdminPrivileges(QString const& password);
    Q_INVOKABLE bool setSTDDisplayEnabled(bool enabled);
    Q_INVOKABLE bool getSTDDisplayEnabled() const;
    virtual bool activateSTDDisplay();
    virtual bool deactivateSTDDisplay();
    void processDisplayBright() override;
    ServicePrivileges* servicePrivileges() const { return m_servicePrivileges; }

    double scaleFactor() const override { return m_scaleFactor; }
    void setScaleFactor(double factor);
    int scaleBarRightBorderPos() const { return m_scaleBarRightBorderPos; }
    void setScaleBarRightBorderPos(int position);
    void setDpi(double dpi);
    // Reads the screen scaling file (or the screen's own dpi) and computes the scale factor.
    void initializeScreen();
    void calcScaleBarRightBorderPos();

    // The chart scene item with that object name in root window n, or null.
    QObject* getScene(QString const& name, unsigned n = 0) const override;
    ChartWindow* getWindow(unsigned n) const override;
    QQuickWindow* getQuickWindow(unsigned n) const;

signals:
    void scaleFactorChanged(double scaleFactor);
    void openMenu();
    void showInfoDialog(QString text);
    void dpiChanged(double dpi);
    void scaleBarRightBorderPosChanged(int scaleBarRightBorderPos);
    void scenesReady();
    void isAdminPrivilegesEnabledChanged();
    void stdDisplayEnabledChanged(bool enabled);

protected:
    // The scale factor rule: dpi / defaultDpi x screen factor x touch allowance.
    void applyScaleFactorRule();
    // Rewrites the screen scaling file with both values and applies the rule.
    void saveScreenScaling();
    void onEcsSettingChanged(int key, QVariant const& value);
    // Sets the entry of one scene in a map of the common data.
    void storeSceneValue(int key, QString const& scene, QVariant const& value);

    double const m_defaultDpi = 85.0;
    double const m_defaultScreenFactor = 0.8;
    double m_scaleFactor = 1.0;
    double m_dpi = 85.0;
    double m_screenFactor = 0.8;
    int m_scaleBarRightBorderPos = 0;
    QQmlApplicationEngine* m_engine = nullptr;

private:
    // Runs call with the messages model on the GUI thread (queued when called from another thread).
    void onGuiThread(std::function<void(MessagesModel*)> call);

    // Access objects, created with the shell.
    void createAccessObjects();
    ServicePrivileges* m_servicePrivileges = nullptr;
    StandardDisplay* m_standardDisplay = nullptr;
    DisplayBrightness* m_displayBrightness = nullptr;
    // The recordings model has no Qt parent (it waits for a running export when it goes); the
    // shell owns the one it made, whatever radarRecordModel points to by then.
    std::unique_ptr<RadarRecordModel> m_ownedRadarRecordModel;
};

// The application's GUI shell as the GUI layer sees it (App hands out its narrow interface,
// GuiShell); null while there is none.
GuiBase* appGui();

} // namespace velmora::ecs::gui
