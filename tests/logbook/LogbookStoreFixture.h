#pragma once
// Base fixture of the logbook table tests: a captured log and a stand-in store in memory that the
// application object hands the tables.

#include "CapturingLogger.h"
#include "SimLogBook.h"
#include "core/App.h"

#include <memory>

class LogbookStoreTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::App::GetInstance()->setLogBook(m_store);
    }
    void TearDown() override
    {
        velmora::ecs::App::GetInstance()->setLogBook({});
        CapturedLogTest::TearDown();
    }

    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
};
