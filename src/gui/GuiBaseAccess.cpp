// The GUI shell's access operations: service privileges, the standard display and the monitor
// brightness. Each is one object of its own; the shell publishes them to QML.

#include "DisplayBrightness.h"
#include "GuiBase.h"
#include "PasswordController.h"
#include "ServicePrivileges.h"
#include "StandardDisplay.h"
#include "core/App.h"
#include "core/Log.h"
#include "settings/Settings.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

// Creates the password controller only when settings exist, from the app paths at indexes 3 and 5.
// Without settings no controller is made here, and grantAdminPrivileges then depends on one
// existing already.
void GuiBase::createAccessObjects()
{
    settings::Settings* settings = App::GetInstance()->GetSettings();
    if (settings) {
        auto const& paths = settings->getAppPaths();
        passwordController = new PasswordController(
            QString::fromStdString(paths[3]),
            PasswordController::installationDefaultPassword(QString::fromStdString(paths[5])), this);
    }
    // ServicePrivileges shows and removes its operator notice through the shell's permanent
    // messages, passed in as a pair of callbacks.
    m_servicePrivileges = new ServicePrivileges(
        {[this](QString const& key, QString const& text) { addPermanentMessage(key, text); },
         [this](QString const& key) { removePermanentMessage(key); }},
        this);
    connect(m_servicePrivileges, &ServicePrivileges::enabledChanged, this, &GuiBase::isAdminPrivilegesEnabledChanged);
    // StandardDisplay gets a function that looks the settings up from App each time it is called,
    // not the pointer read above.
    m_standardDisplay = new StandardDisplay([] { return App::GetInstance()->GetSettings(); }, this);
    connect(m_standardDisplay, &StandardDisplay::enabledChanged, this, &GuiBase::stdDisplayEnabledChanged);
    // Gets null when there are no settings. A failed brightness change is shown as a transient
    // message with the default lifetime.
    m_displayBrightness = new DisplayBrightness(settings ? settings->ecsSettings() : nullptr, this);
    connect(m_displayBrightness, &DisplayBrightness::brightnessNotSet, this,
            [this](QString const& text) { addMessage(text); });
}

// This and the accessors below use the objects made in createAccessObjects without a null check,
// so that must run first.
bool GuiBase::isAdminPrivilegesEnabled() const
{
    return m_servicePrivileges->isEnabled();
}

void GuiBase::setIsAdminPrivilegesEnabled(bool enabled)
{
    // Privileges cannot be switched on through the property. The request is only logged, and only
    // withdrawing goes through.
    if (enabled) {
        ECS_LOG(WARNING) << "Service privileges are granted only with the access password";
        return;
    }
    m_servicePrivileges->withdraw();
}

bool GuiBase::grantAdminPrivileges(QString const& password)
{
    if (!passwordController) {
        ECS_LOG_ERROR(ERROR) << "PasswordController is nullptr";
        return false;
    }
    // ServicePrivileges checks the password against the controller, and the result says whether it
    // was accepted.
    return m_servicePrivileges->grant(*passwordController, password);
}

bool GuiBase::setSTDDisplayEnabled(bool enabled)
{
    return m_standardDisplay->setEnabled(enabled);
}

bool GuiBase::getSTDDisplayEnabled() const
{
    return m_standardDisplay->isEnabled();
}

bool GuiBase::activateSTDDisplay()
{
    return m_standardDisplay->activate();
}

bool GuiBase::deactivateSTDDisplay()
{
    return m_standardDisplay->deactivate();
}

void GuiBase::processDisplayBright()
{
    m_displayBrightness->processDisplayBright();
}

} // namespace velmora::ecs::gui
