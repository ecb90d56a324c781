#pragma once
// Base fixture of the access tests: the module's resources and a captured host log.

#include "CapturingLogger.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "settings/Settings.h"

#include <QDir>

#include <memory>

class LoggedTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
    }

    // A settings owner over folders 4 (configurations) and 5 (shared data, with its presets
    // folder) below m_dir.
    std::unique_ptr<velmora::ecs::settings::Settings> makeOwner()
    {
        m_paths[4] = (m_dir.path() + "/config").toStdString();
        m_paths[5] = (m_dir.path() + "/share").toStdString();
        QDir().mkpath(m_dir.path() + "/config");
        QDir().mkpath(m_dir.path() + "/share/presets");
        return std::make_unique<velmora::ecs::settings::Settings>(m_paths, nullptr);
    }

    testsupport::TempDir m_dir;
    velmora::application_settings::ApplicationPaths m_paths;
};
