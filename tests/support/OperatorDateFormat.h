#pragma once
// The officer's date format as every view and model of the module reads it: a settings owner of
// the test's own, with UNITS_DATE_FORMAT set, stands in App's registry while this lives.

#include "ApplicationFolders.h"
#include "TestSupport.h"

#include "core/App.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

namespace testsupport {

class OperatorDateFormat {
public:
    // 0 day.month.year, 1 year.month.day, 2 month.day.year.
    explicit OperatorDateFormat(int format) : m_owner(makeApplicationFolders(m_dir.path()), nullptr)
    {
        m_owner.loadSettings();
        m_owner.ecsSettings()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_DATE_FORMAT, format, false);
        velmora::ecs::App::GetInstance()->setSettings(&m_owner);
    }
    ~OperatorDateFormat() { velmora::ecs::App::GetInstance()->setSettings(nullptr); }
    OperatorDateFormat(OperatorDateFormat const&) = delete;
    OperatorDateFormat& operator=(OperatorDateFormat const&) = delete;

private:
    TempDir m_dir;
    velmora::ecs::settings::Settings m_owner;
};

} // namespace testsupport
