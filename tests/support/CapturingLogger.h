#pragma once
// A host logger for tests that link the module's code: keeps every line it is handed.

#include "TestSupport.h"
#include "core/Log.h"

#include <velmora/logger/ILogger.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CapturingLogger : public velmora::logger::ILogger {
public:
    InterfaceInfo const& interfaceInfo() const override
    {
        static InterfaceInfo const info{};
        return info;
    }
    void setLogSeverity(int, int) override {}
    void log(velmora::logger::LogSeverity severity, std::string const& line) override
    {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(severity, line);
    }
    void flush() override {}
    void setChild(std::weak_ptr<velmora::logger::ILogger> const&) override {}
    std::weak_ptr<velmora::logger::ILogger> getChild() const override { return {}; }

    std::vector<std::pair<int, std::string>> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    bool contains(int severity, std::string const& fragment) const
    {
        for (auto const& [lineSeverity, text] : lines()) {
            if (lineSeverity == severity && text.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_lines;
};

// Base fixture: a fresh CapturingLogger is the module's logger during each test.
class CapturedLogTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        restartCapture();
    }
    void TearDown() override
    {
        velmora::logger::LOG::m_logger.reset();
        testsupport::Test::TearDown();
    }
    // Starts an empty capture.
    void restartCapture()
    {
        m_log = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_log;
    }

    std::shared_ptr<CapturingLogger> m_log = std::make_shared<CapturingLogger>();
};
