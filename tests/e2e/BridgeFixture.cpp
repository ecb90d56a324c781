#include "BridgeFixture.h"

#include <QElapsedTimer>

void BridgeTest::SetUp()
{
    testsupport::Test::SetUp();
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
}

void BridgeTest::TearDown()
{
    if (m_session)
        m_session->stop();
    m_session.reset();
    qunsetenv("ECS_SYSTEM_ROOT");
    testsupport::Test::TearDown();
}

sim::HostSession& BridgeTest::start(QStringList const& without)
{
    sim::BridgeOptions options;
    options.rootFolder = m_root.path();
    options.echoLog = false;
    options.without = without;
    QElapsedTimer clock;
    clock.start();
    m_session = std::make_unique<sim::HostSession>(options, QStringLiteral(ECS_MODULE_PATH), clock);
    EXPECT_TRUE(m_session->start()) << m_session->errorString().toStdString();
    return *m_session;
}

std::vector<sim::LoggedLine> BridgeTest::logged(int severity, std::string const& fragment)
{
    std::vector<sim::LoggedLine> found;
    for (auto const& line : logger().linesContaining(fragment)) {
        if (line.severity == severity)
            found.push_back(line);
    }
    return found;
}

::testing::AssertionResult BridgeTest::waitForScenesReady()
{
    return testsupport::waitFor([this] { return m_session->scenesReadyAfterMs().has_value(); },
                                "scenesReady", 20000);
}

QString BridgeTest::configFolder() const
{
    return m_root.filePath("config/application-ecs/current_config");
}
