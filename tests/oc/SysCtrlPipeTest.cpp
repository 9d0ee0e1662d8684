// The notice to the system-control service against the real stand-in service, through the real
// pipe, with the log read from the debugger output.
#include <gtest/gtest.h>

#include "oc/SysCtrlPipeClient.h"
#include "support/DebugOutput.h"
#include "support/SysCtrlService.h"

namespace {

const std::string kBusyText = "CallSysCtrlService Failed, the previous request is not completed yet.\r\n";
const std::string kTimeoutText = "CallSysCtrlService Failed, Waiting error or Timeout.\r\n";

std::string CallFailedText(DWORD error) {
    return "[BasicNamedPipe<char_t>::Call] failed, GetLastError returned " + std::to_string(error) + "\r\n";
}

TEST(SysCtrlPipeClient, RequestIsSixteenBytesWithTheCommandWordFirst) {
    SysCtrlService service;
    ASSERT_TRUE(service.Ready());
    EXPECT_TRUE(SysCtrlPipeClient::Instance().Notify(0, 0, 0));
    EXPECT_TRUE(SysCtrlPipeClient::Instance().Notify(1, 0, 0));
    EXPECT_TRUE(SysCtrlPipeClient::Instance().Notify(7, 8, 9));
    const std::vector<std::string> expected = {kTurboRequest, kNormalRequest,
                                               "request 16 80000000 00000007 00000008 00000009"};
    EXPECT_EQ(service.Requests(), expected);
}

struct ReplyCase {
    const char* options;
    bool result;
    DWORD loggedError;  // 0: nothing logged
};

TEST(SysCtrlPipeClient, FirstReplyWordDecides) {
    const ReplyCase cases[] = {
        {"", true, 0},
        {"--answer 0", false, 0},
        {"--answer 2", false, 0},
        // Two bytes of a 1: the rest of the word is not the service's, so no success.
        {"--reply short", false, 0},
        // Longer than the reply buffer: the exchange fails, but 4096 bytes arrived and the first word counts.
        {"--reply long", true, ERROR_MORE_DATA},
        {"--reply long --answer 0", false, ERROR_MORE_DATA},
    };
    for (const ReplyCase& c : cases) {
        DebugOutputCapture log;
        ASSERT_TRUE(log.Ready());
        SysCtrlService service(c.options);
        ASSERT_TRUE(service.Ready()) << c.options;
        EXPECT_EQ(SysCtrlPipeClient::Instance().Notify(0, 0, 0), c.result) << c.options;
        EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest}) << c.options;
        Sleep(100);
        if (c.loggedError != 0)
            EXPECT_EQ(log.Lines(), std::vector<std::string>{CallFailedText(c.loggedError)}) << c.options;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.options << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

TEST(SysCtrlPipeClient, RefusingServiceIsAFailureAndLogged) {
    DebugOutputCapture log;
    SysCtrlService service("--refuse");
    ASSERT_TRUE(service.Ready());
    EXPECT_FALSE(SysCtrlPipeClient::Instance().Notify(0, 0, 0));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
    Sleep(100);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("[BasicNamedPipe<char_t>::Call] failed, GetLastError returned ", 0), 0u);
}

TEST(SysCtrlPipeClient, AbsentServiceFailsAtOnce) {
    DebugOutputCapture log;
    const DWORD start = GetTickCount();
    EXPECT_FALSE(SysCtrlPipeClient::Instance().Notify(0, 0, 0));
    EXPECT_LT(GetTickCount() - start, 2000u);
    Sleep(100);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{CallFailedText(ERROR_FILE_NOT_FOUND)});
}

TEST(SysCtrlPipeClient, DirectExchangeOfTheLibrary) {
    SysCtrlService service("--answer 0");
    ASSERT_TRUE(service.Ready());
    EXPECT_TRUE(NotifySysCtrlServiceDirect());  // the exchange succeeded; the answer is not its business
    service.Stop();
    DebugOutputCapture log;
    EXPECT_FALSE(NotifySysCtrlServiceDirect());
    Sleep(100);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{CallFailedText(ERROR_FILE_NOT_FOUND)});
}

// The one test that waits out the time limit, with a service that answers after 13 s. The
// worker gives up with its caller and closes its pipe, so the next notice is not refused, and
// goes out as soon as a service takes it.
TEST(SysCtrlPipeClient, SlowServiceIsGivenUpAfterTenSecondsAndTheNextNoticeStillGoesOut) {
    DebugOutputCapture log;
    SysCtrlService slow("--late 13000");
    ASSERT_TRUE(slow.Ready());
    const DWORD start = GetTickCount();
    EXPECT_FALSE(SysCtrlPipeClient::Instance().Notify(0, 0, 0));
    const DWORD waited = GetTickCount() - start;
    std::printf("gave up after %lu ms\n", static_cast<unsigned long>(waited));
    EXPECT_GE(waited, 9900u);
    EXPECT_LT(waited, 11000u);
    EXPECT_TRUE(log.WaitFor(kTimeoutText, 500));
    EXPECT_TRUE(log.WaitFor(CallFailedText(ERROR_OPERATION_ABORTED), 2000)) << "the worker was told to give up";
    EXPECT_EQ(log.Count(CallFailedText(ERROR_SEM_TIMEOUT)), 0) << "the caller alone keeps the time";

    // The service is still busy with the first request: the second is tried, not refused.
    EXPECT_FALSE(SysCtrlPipeClient::Instance().Notify(1, 0, 0));
    EXPECT_EQ(log.Count(kBusyText), 0);

    slow.Stop();
    SysCtrlService quick;
    ASSERT_TRUE(quick.Ready());
    EXPECT_TRUE(SysCtrlPipeClient::Instance().Notify(1, 0, 0));
    EXPECT_EQ(quick.Requests(), std::vector<std::string>{kNormalRequest});
}

// The library's exchange on its caller's thread ends too: a service that takes the request and
// never answers is given up after 10 s, the pipe closed, the failure logged.
TEST(SysCtrlPipeClient, DirectExchangeGivesUpOnAServiceThatNeverAnswers) {
    DebugOutputCapture log;
    SysCtrlService hung("--late 0xFFFFFFFF");
    ASSERT_TRUE(hung.Ready());
    EXPECT_FALSE(NotifySysCtrlServiceDirect());
    EXPECT_EQ(hung.Requests(), std::vector<std::string>{kTurboRequest});
    EXPECT_TRUE(log.WaitFor(CallFailedText(ERROR_SEM_TIMEOUT), 500));
}

}  // namespace
