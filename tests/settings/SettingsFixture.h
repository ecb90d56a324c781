#pragma once
// Shared fixture of the settings tests: a temporary configuration folder, the captured log and
// the simulated chart engine and event dispatcher attached to the application object.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/Resources.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace settingstest {

inline QJsonObject readJson(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline void writeText(QString const& path, QByteArray const& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
}

inline void writeJson(QString const& path, QJsonObject const& object)
{
    writeText(path, QJsonDocument(object).toJson());
}

inline QByteArray readBytes(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsFixture : public testsupport::Test {
protected:
    void SetUp() override
    {
        Test::SetUp();
        velmora::ecs::registerResources();
        m_log = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_log;
        m_engine = std::make_shared<sim::SimSdkManager>();
        app()->setSdkManager(m_engine);
    }

    void TearDown() override
    {
        app()->setSdkManager({});
        app()->setEventDispatcher({});
        if (m_dispatcher)
            m_dispatcher->stop();
        velmora::logger::LOG::m_logger.reset();
        Test::TearDown();
    }

    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }

    // The configuration folder as the owner passes it: with a trailing separator.
    QString folder() const { return m_dir.path() + "/"; }
    QString file(QString const& name) const { return folder() + name; }

    std::shared_ptr<sim::SimEventDispatcher> attachDispatcher()
    {
        m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
        app()->setEventDispatcher(m_dispatcher);
        return m_dispatcher;
    }

    // Payloads of the events with the given id sent so far.
    std::vector<int> sentInts(int eventId) const
    {
        std::vector<int> payloads;
        for (auto const& event : m_dispatcher->sentEvents()) {
            if (event.eventId == eventId)
                payloads.push_back(std::any_cast<int>(event.payload));
        }
        return payloads;
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<CapturingLogger> m_log;
    std::shared_ptr<sim::SimSdkManager> m_engine;
    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher;
};

} // namespace settingstest
