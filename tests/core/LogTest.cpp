/*
 * Checks what the logging macros deliver to the capturing logger: the header that ECS_LOG and
 * ECS_LOG_ERROR put before a message, plain LOG streaming, dropping when no logger is attached,
 * and whole lines from two writing threads. Each test reads the captured lines from m_log as
 * severity and text pairs.
 */
#include "CapturingLogger.h"
#include "TestSupport.h"
#include "core/Log.h"

#include <QRegularExpression>
#include <QString>

#include <thread>

using velmora::logger::LOG;
namespace severity = velmora::logger;

namespace {

using LogTest = CapturedLogTest;

// A named helper, so the function name in the header is known, here writePlain().
void writePlain(QString const& message)
{
    ECS_LOG(severity::INFO) << message;
}

void writeShortError(char const* message)
{
    ECS_LOG_ERROR(severity::ERROR) << message;
}

TEST_F(LogTest, PlainLineHasTagPathLineAndFunctionBeforeTheMessage)
{
    writePlain("chartSettings is loaded");
    auto const lines = m_log->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, severity::INFO);
    // The path is the source file's as the build names it, relative to the source root.
    QRegularExpression const header(
        R"(^\[Ecs\] (\.\./)*tests/core/LogTest\.cpp:\d+ writePlain\(\) chartSettings is loaded$)");
    EXPECT_TRUE(header.match(QString::fromStdString(lines[0].second)).hasMatch()) << lines[0].second;
}

// The short error form differs from the plain one only in the two blanks between "()" and the
// message.
TEST_F(LogTest, ShortErrorFormPutsTwoBlanksBeforeTheMessage)
{
    writeShortError("gui is nullptr");
    auto const lines = m_log->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, severity::ERROR);
    EXPECT_NE(lines[0].second.find(" writeShortError()  gui is nullptr"), std::string::npos)
        << lines[0].second;
}

TEST_F(LogTest, EmptyMessageStillReachesTheLogger)
{
    writePlain(QString());
    writeShortError("");
    auto const lines = m_log->lines();
    ASSERT_EQ(lines.size(), 2u);
    // An empty message leaves the line ending right after the function's "()" and its separator:
    // one blank for the plain form, two for the short error form, hence the last 3 and 4
    // characters.
    EXPECT_EQ(lines[0].second.substr(lines[0].second.size() - 3), "() ");
    EXPECT_EQ(lines[1].second.substr(lines[1].second.size() - 4), "()  ");
}

TEST_F(LogTest, PiecesAreStreamedWithoutSeparators)
{
    LOG(severity::ALERT) << "a" << std::string("b") << QString::fromUtf8("Ø°") << 42 << -7 << true
                         << false;
    auto const lines = m_log->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, severity::ALERT);
    // Pieces join with no separator; numbers print in decimal with their sign and booleans as 1
    // and 0, so 42, -7, true, false give "42-710".
    EXPECT_EQ(lines[0].second, "ab\xC3\x98\xC2\xB0" "42-710");
}

TEST_F(LogTest, LinesWithoutAttachedLoggerAreDropped)
{
    // With the static logger reset, a line is dropped, not held back, so after m_log is attached
    // again only "kept" arrives.
    LOG::m_logger.reset();
    writePlain("lost");
    LOG::m_logger = m_log;
    writePlain("kept");
    auto const lines = m_log->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].second.find("kept"), std::string::npos);
}

TEST_F(LogTest, ConcurrentLinesArriveWholeAndUnmixed)
{
    constexpr int kLinesPerThread = 500;
    auto writer = [](char const* word) {
        for (int i = 0; i < kLinesPerThread; ++i)
            LOG(severity::TRACE) << word << word << i;
    };
    std::thread first(writer, "alpha");
    std::thread second(writer, "omega");
    first.join();
    second.join();
    auto const lines = m_log->lines();
    ASSERT_EQ(lines.size(), 2u * kLinesPerThread);
    // Each line must be one thread's word twice plus its number, so a cut or interleaved line
    // fails the match; 1000 lines in all.
    QRegularExpression const whole(R"(^(alphaalpha|omegaomega)\d+$)");
    for (auto const& [lineSeverity, text] : lines)
        EXPECT_TRUE(whole.match(QString::fromStdString(text)).hasMatch()) << text;
}

} // namespace
